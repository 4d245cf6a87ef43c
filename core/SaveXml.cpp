// The XML save file: tolerant reading of digit-leading names, atomic whole-file rewrites, repair of bad
// files.
#include "core/SaveXml.h"

#include <sys/stat.h>
#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

std::string _xmlfilePath;
bool _isFilePathInitialized = false;
SaveXml* _saveXml = nullptr;
std::string lastQuarantinePath;
int failedWrites = 0;

const char* const kFileName = "com_ra_vav.xml";
const char* const kRootName = "ra_vav";
// tinyxml2 refuses names that begin with a digit. Before parsing, such names (and names that already
// begin with the mark, so the renaming stays reversible) get this prefix, which is taken off after.
const std::string kNameMark = "_D_";
const int kMaxQuarantineFiles = 1000;
// A real save holds a few hundred short entries; anything this large is not ours and is not parsed.
const long long kMaxFileBytes = 16LL * 1024 * 1024;

bool isAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

bool isNameStartByte(unsigned char c) {
    return c >= 0x80 || isAsciiLetter(c) || isAsciiDigit(c) || c == '_' || c == ':';
}

bool isNameByte(unsigned char c) {
    return isNameStartByte(c) || c == '-' || c == '.';
}

bool needsMark(const std::string& name) {
    return (!name.empty() && isAsciiDigit(static_cast<unsigned char>(name[0]))) ||
           name.compare(0, kNameMark.size(), kNameMark) == 0;
}

// Copies text[from, end of the terminator) to out and returns the index after it (or the end).
size_t copyThrough(const std::string& text, size_t from, const char* terminator, std::string& out) {
    size_t stop = text.find(terminator, from);
    size_t end = stop == std::string::npos ? text.size() : stop + std::char_traits<char>::length(terminator);
    out.append(text, from, end - from);
    return end;
}

// Copies one tag starting at text[i] == '<', marking its name when needed; quoted attribute values may
// hold '>'.
size_t copyTag(const std::string& text, size_t i, std::string& out) {
    out += '<';
    ++i;
    if (i < text.size() && text[i] == '/') out += text[i++];
    size_t nameEnd = i;
    while (nameEnd < text.size() && isNameByte(static_cast<unsigned char>(text[nameEnd]))) ++nameEnd;
    std::string name = text.substr(i, nameEnd - i);
    if (needsMark(name)) out += kNameMark;
    out += name;
    i = nameEnd;
    char quote = 0;
    while (i < text.size()) {
        char c = text[i++];
        out += c;
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            break;
        }
    }
    return i;
}

std::string markNames(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 64);
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            out += text[i++];
        } else if (text.compare(i, 4, "<!--") == 0) {
            i = copyThrough(text, i, "-->", out);
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            i = copyThrough(text, i, "]]>", out);
        } else if (text.compare(i, 2, "<?") == 0) {
            i = copyThrough(text, i, "?>", out);
        } else if (text.compare(i, 2, "<!") == 0) {
            i = copyThrough(text, i, ">", out);
        } else {
            i = copyTag(text, i, out);
        }
    }
    return out;
}

void unmarkNames(XMLElement* element) {
    for (; element; element = element->NextSiblingElement()) {
        std::string name = element->Name();
        if (name.compare(0, kNameMark.size(), kNameMark) == 0)
            element->SetName(name.substr(kNameMark.size()).c_str());
        unmarkNames(element->FirstChildElement());
    }
}

enum class FileState { Missing, Parsed, Broken };

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

long long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

// Reads and parses the file into doc. An empty or oversized file, a parse error or a missing root make it
// Broken.
FileState loadDocument(XMLDocument& doc) {
    const std::string& path = SaveXml::getXMLFilePath();
    if (!fileExists(path)) return FileState::Missing;
    if (fileSize(path) > kMaxFileBytes) return FileState::Broken;
    std::string text = eng::FileUtils::getInstance()->getStringFromFile(path);
    if (text.empty()) return FileState::Broken;
    std::string marked = markNames(text);
    if (doc.Parse(marked.data(), marked.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) {
        return FileState::Broken;
    }
    // A foreign root, or text beside the root, would be written back in a form the parser refuses on the
    // next load, so such a file is damaged too.
    if (std::strcmp(doc.RootElement()->Name(), kRootName) != 0) return FileState::Broken;
    for (const tinyxml2::XMLNode* n = doc.FirstChild(); n; n = n->NextSibling()) {
        if (n->ToText()) return FileState::Broken;
    }
    unmarkNames(doc.RootElement());
    return FileState::Parsed;
}

void makeFreshDocument(XMLDocument& doc) {
    doc.Clear();
    doc.InsertEndChild(doc.NewDeclaration());
    doc.InsertEndChild(doc.NewElement(kRootName));
}

bool saveDocument(const XMLDocument& doc) {
    tinyxml2::XMLPrinter printer(nullptr, false);
    doc.Print(&printer);
    // The engine writes through a synced temporary file renamed into place and then syncs the folder, so
    // a crash at any moment leaves either the complete old file or the complete new one.
    eng::FileUtils* files = eng::FileUtils::getInstance();
    std::string text(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
    if (files->writeStringToFile(text, files->getSuitableFOpen(SaveXml::getXMLFilePath()))) return true;
    ++failedWrites;
    return false;
}

// Moves a damaged file aside under the first free name "<file>.bad", "<file>.bad1", ...; never deletes.
bool quarantineFile() {
    const std::string& path = SaveXml::getXMLFilePath();
    for (int n = 0; n < kMaxQuarantineFiles; ++n) {
        std::string aside = path + ".bad" + (n ? std::to_string(n) : std::string());
        if (fileExists(aside)) continue;
        if (::rename(path.c_str(), aside.c_str()) != 0) return false;
        lastQuarantinePath = aside;
        eng::logWarning("save file could not be read; kept as %s and started afresh", aside.c_str());
        return true;
    }
    return false;
}

// Loads the document for a change. A missing file starts a fresh root; a damaged one is moved aside
// first. False when the damaged file cannot be moved.
bool loadForWrite(XMLDocument& doc) {
    FileState state = loadDocument(doc);
    if (state == FileState::Parsed) return true;
    if (state == FileState::Broken && !quarantineFile()) {
        ++failedWrites;
        return false;
    }
    makeFreshDocument(doc);
    return true;
}

XMLElement* findEntry(XMLElement* root, const std::string& key) {
    for (XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (key == e->Name()) return e;
    }
    return nullptr;
}

// The root's entries by name, indexed once per write so that a write of n keys into a file of m entries
// takes O(n + m) rather than O(n × m) look-ups. A name may appear more than once in a file written by
// hand or by an older build; the index keeps every element of a name in file order.
class EntryIndex {
public:
    EntryIndex(XMLDocument& doc, XMLElement* root) : _doc(doc), _root(root) {
        for (XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
            Slot& slot = _slots[e->Name()];
            if (slot.first)
                slot.later.push_back(e);
            else
                slot.first = e;
        }
    }

    // The first element of the key gets the text (a new element at the end when there is none); later
    // elements of the same key are removed, so that the reader, which keeps the last one, sees what was
    // written.
    void set(const std::string& key, const std::string& value) {
        Slot& slot = _slots[key];
        if (!slot.first) {
            slot.first = _doc.NewElement(key.c_str());
            _root->InsertEndChild(slot.first);
        }
        slot.first->DeleteChildren();
        slot.first->InsertEndChild(_doc.NewText(value.c_str()));
        dropLater(slot);
    }

    // Removes every element of the key; true when there was one.
    bool remove(const std::string& key) {
        auto it = _slots.find(key);
        if (it == _slots.end() || !it->second.first) return false;
        dropLater(it->second);
        _root->DeleteChild(it->second.first);
        _slots.erase(it);
        return true;
    }

private:
    struct Slot {
        XMLElement* first = nullptr;
        std::vector<XMLElement*> later;
    };
    void dropLater(Slot& slot) {
        for (XMLElement* e : slot.later) _root->DeleteChild(e);
        slot.later.clear();
    }

    XMLDocument& _doc;
    XMLElement* _root;
    std::unordered_map<std::string, Slot> _slots;
};

// Parses the file into the caller's document and gives the key's first element (null when the file, its
// root or the element is missing); root is set to the root element when there is one.
XMLElement* getXMLNodeForKey(const std::string& key, XMLElement*& root, XMLDocument& doc) {
    root = nullptr;
    if (key.empty()) return nullptr;
    SaveXml::getInstance();
    if (loadDocument(doc) != FileState::Parsed) return nullptr;
    root = doc.RootElement();
    return findEntry(root, key);
}

// The text of the key's first element; false when the file, the element or its text is missing.
bool readEntry(const std::string& key, std::string& text) {
    XMLDocument doc;
    XMLElement* root = nullptr;
    XMLElement* entry = getXMLNodeForKey(key, root, doc);
    if (!entry || !entry->GetText()) return false;
    text = entry->GetText();
    return true;
}

// The writer behind every set: all entries in one rewrite; entries whose key is no element name are left
// out and listed in refused. True when the file was written (or nothing was left to write).
bool writeEntries(const SaveXml::Entries& entries, std::vector<std::string>* refused) {
    SaveXml::Entries accepted;
    for (const auto& entry : entries) {
        if (SaveXml::isValidKey(entry.first)) {
            accepted.push_back(entry);
        } else if (refused) {
            refused->push_back(entry.first);
        }
    }
    if (accepted.empty()) return true;
    XMLDocument doc;
    if (!loadForWrite(doc)) return false;
    EntryIndex index(doc, doc.RootElement());
    for (const auto& entry : accepted) index.set(entry.first, entry.second);
    return saveDocument(doc);
}

// One key: true when its value reached the disk.
bool setValueForKey(const std::string& key, const std::string& value) {
    if (key.empty()) return false;
    std::vector<std::string> refused;
    return writeEntries({{key, value}}, &refused) && refused.empty();
}

}  // namespace

SaveXml::~SaveXml() {
    if (_saveXml == this) _saveXml = nullptr;
}

SaveXml* SaveXml::getInstance() {
    if (_saveXml) return _saveXml;
    initXMLFilePath();
    if (!isXMLFileExist() && !createXMLFile()) return nullptr;
    _saveXml = new (std::nothrow) SaveXml();
    return _saveXml;
}

void SaveXml::destroyInstance() {
    SaveXml* old = _saveXml;
    _saveXml = nullptr;
    if (old) old->release();
    _xmlfilePath.clear();
    _isFilePathInitialized = false;
    lastQuarantinePath.clear();
    failedWrites = 0;
}

void SaveXml::setDelegate(SaveXml* instance) {
    SaveXml* old = _saveXml;
    _saveXml = instance;
    if (old) old->release();
}

void SaveXml::initXMLFilePath() {
    if (_isFilePathInitialized) return;
    _xmlfilePath += eng::FileUtils::getInstance()->getWritablePath() + kFileName;
    _isFilePathInitialized = true;
}

bool SaveXml::createXMLFile() {
    XMLDocument doc;
    makeFreshDocument(doc);
    return saveDocument(doc);
}

const std::string& SaveXml::getXMLFilePath() {
    return _xmlfilePath;
}

bool SaveXml::isXMLFileExist() {
    return fileExists(_xmlfilePath);
}

std::map<std::string, std::string> SaveXml::LoadAll() {
    std::map<std::string, std::string> entries;
    getInstance();
    XMLDocument doc;
    FileState state = loadDocument(doc);
    if (state == FileState::Broken) {
        if (quarantineFile()) createXMLFile();
        return entries;
    }
    if (state == FileState::Missing) return entries;
    for (XMLElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
        entries[e->Name()] = e->GetText() ? e->GetText() : "";
    }
    return entries;
}

bool SaveXml::isValidKey(const std::string& key) {
    if (key.empty() || !isNameStartByte(static_cast<unsigned char>(key[0]))) return false;
    for (unsigned char c : key) {
        if (!isNameByte(c)) return false;
    }
    return true;
}

const std::string& SaveXml::getLastQuarantinePath() {
    return lastQuarantinePath;
}

const char* SaveXml::fileName() {
    return kFileName;
}

int SaveXml::getFailedWrites() {
    return failedWrites;
}

bool SaveXml::getBoolForKey(const std::string& key, bool defaultValue) {
    std::string text;
    return readEntry(key, text) ? text == "true" : defaultValue;
}

int SaveXml::getIntegerForKey(const std::string& key, int defaultValue) {
    std::string text;
    return readEntry(key, text) ? std::atoi(text.c_str()) : defaultValue;
}

float SaveXml::getFloatForKey(const std::string& key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double SaveXml::getDoubleForKey(const std::string& key, double defaultValue) {
    std::string text;
    return readEntry(key, text) ? std::atof(text.c_str()) : defaultValue;
}

std::string SaveXml::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::string text;
    return readEntry(key, text) ? text : defaultValue;
}

bool SaveXml::setBoolForKey(const std::string& key, bool value) {
    return setStringForKey(key, value ? "true" : "false");
}

bool SaveXml::setIntegerForKey(const std::string& key, int value) {
    return setStringForKey(key, std::to_string(value));
}

bool SaveXml::setFloatForKey(const std::string& key, float value) {
    return setDoubleForKey(key, value);
}

bool SaveXml::setDoubleForKey(const std::string& key, double value) {
    char text[512];
    std::snprintf(text, sizeof text, "%f", value);
    return setStringForKey(key, text);
}

bool SaveXml::setStringForKey(const std::string& key, const std::string& value) {
    return setValueForKey(key, value);
}

void SaveXml::flush() {}

bool SaveXml::deleteValueForKey(const std::string& key) {
    if (key.empty()) return false;
    return deleteValuesForKeys({key});
}

bool SaveXml::setStringsForKeys(const Entries& entries, std::vector<std::string>* refused) {
    return writeEntries(entries, refused);
}

bool SaveXml::deleteValuesForKeys(const std::vector<std::string>& keys) {
    XMLDocument doc;
    FileState state = loadDocument(doc);
    if (state == FileState::Missing) return true;
    if (state == FileState::Broken) {
        if (!quarantineFile()) return false;
        makeFreshDocument(doc);
        return saveDocument(doc);
    }
    bool removed = false;
    EntryIndex index(doc, doc.RootElement());
    for (const std::string& key : keys) {
        if (!key.empty() && index.remove(key)) removed = true;
    }
    if (!removed) return true;
    bool saved = saveDocument(doc);
    flush();
    return saved;
}
