// The key-value store: an in-memory map written whole to <writable>/UserDefault.xml on every change.
#include "engine/io/UserDefault.h"

#include <tinyxml2.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"

namespace eng {

namespace {

const char* const kFileName = "UserDefault.xml";
const char* const kRootName = "userDefault";
const char* const kEntryName = "entry";
const char* const kKeyAttribute = "key";

UserDefault* gInstance = nullptr;

// XML parsers fold line ends and may trim or drop blank text, so control bytes, '%' and the blanks at
// either end are written as %XX; every other byte (the writer escapes markup, UTF-8 passes through)
// stays as it is.
std::string escape(const std::string& text) {
    static const char* const digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Without the cast, UTF-8 bytes could be negative where char is signed; they would pass
        // for control bytes and index outside the digits.
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Blanks inside the text are kept: " a b " becomes "%20a b%20".
        bool edgeBlank = c == ' ' && (i == 0 || i + 1 == text.size());
        // '%' has to be escaped too, or a stored "%41" would come back as "A".
        if (c < 0x20 || c == '%' || c == 0x7F || edgeBlank) {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A '%' that does not start a valid escape is kept literally, so a hand-edited file still reads.
std::string unescape(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        int hi = *p == '%' && p[1] ? hexDigit(p[1]) : -1;
        // The third character is looked at only after a valid second one, so the scan never passes
        // the end of the text. A trailing "%4" is kept as it is.
        int lo = hi >= 0 && p[2] ? hexDigit(p[2]) : -1;
        if (lo >= 0) {
            // "%0A" gives 0 * 16 + 10, a line feed. The two digits are skipped here and the '%' by
            // the loop's own step.
            out += static_cast<char>(hi * 16 + lo);
            p += 2;
        } else {
            out += *p;
        }
    }
    return out;
}

std::string realText(double v, int precision) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", precision, v);
    return buf;
}

}  // namespace

struct UserDefault::Impl {
    std::map<std::string, std::string> values;

    // The pointer leads into the map and holds only until that key is erased; the getters use it
    // at once.
    const std::string* find(const std::string& key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }

    void load();
    bool parse(const std::string& xml);
    void moveAside(const std::string& path) const;
    void save() const;
    void set(const std::string& key, const std::string& value) {
        values[key] = value;
        // Each set rewrites the whole file, even when the value is the same as before.
        save();
    }
};

void UserDefault::Impl::load() {
    std::string path = UserDefault::getFilePath();
    FileUtils* files = FileUtils::getInstance();
    // No file is the normal first start, not damage: the map just stays empty.
    if (!files->isFileExist(path)) return;
    // An unreadable or empty file arrives here as empty text, which does not parse, so it is
    // treated as damaged.
    if (parse(files->getStringFromFile(path))) return;
    values.clear();
    moveAside(path);
}

bool UserDefault::Impl::parse(const std::string& xml) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::string(root->Name()) != kRootName) return false;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(kEntryName); e;
         e = e->NextSiblingElement(kEntryName)) {
        const char* key = e->Attribute(kKeyAttribute);
        // Entries without a key, like elements of other names, are skipped. The next save writes
        // only the map, so they then vanish from the file.
        if (!key) continue;
        const char* text = e->GetText();
        // An empty element has no text node; it is stored as "", so the key is not lost. If a key
        // occurs twice, the later entry wins.
        values[unescape(key)] = unescape(text ? text : "");
    }
    return true;
}

// A damaged store must not be overwritten blindly: keep it for inspection and start afresh.
void UserDefault::Impl::moveAside(const std::string& path) const {
    std::string aside = path + ".damaged";
    // On POSIX systems rename replaces an existing target, so only the latest damaged store is
    // kept.
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        logWarning("UserDefault: %s is not a readable store; moved to %s, starting empty", path.c_str(),
                   aside.c_str());
    } else {
        logWarning("UserDefault: %s is not a readable store and could not be moved aside; starting empty",
                   path.c_str());
    }
}

void UserDefault::Impl::save() const {
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    tinyxml2::XMLElement* root = doc.NewElement(kRootName);
    doc.InsertEndChild(root);
    // The map is sorted by key, so the same values give the same order of entries in the file.
    for (const auto& kv : values) {
        tinyxml2::XMLElement* entry = doc.NewElement(kEntryName);
        entry->SetAttribute(kKeyAttribute, escape(kv.first).c_str());
        entry->SetText(escape(kv.second).c_str());
        root->InsertEndChild(entry);
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    std::string path = UserDefault::getFilePath();
    // After a failed write the values are still in memory, and the next change tries to write all
    // of them again.
    if (!FileUtils::getInstance()->writeStringToFile(printer.CStr(), path)) {
        logWarning("UserDefault: could not write %s", path.c_str());
    }
}

UserDefault::UserDefault() : _impl(new Impl()) {
    // The file is read only here, so the writable folder has to be set before the first
    // getInstance. If it changes later, saves go to the new folder but its store is not read until
    // destroyInstance and a new getInstance.
    _impl->load();
}

UserDefault* UserDefault::getInstance() {
    if (!gInstance) gInstance = new UserDefault();
    return gInstance;
}

void UserDefault::destroyInstance() {
    if (!gInstance) return;
    // Nothing needs saving here, as each change was written when it was made. Pointers from
    // getInstance are invalid afterwards.
    delete gInstance->_impl;
    delete gInstance;
    gInstance = nullptr;
}

std::string UserDefault::getFilePath() {
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const std::string* v = _impl->find(key);
    if (!v) return defaultValue;
    // Only the exact words that setBoolForKey writes count; "1" or "TRUE" gives the default.
    if (*v == "true") return true;
    if (*v == "false") return false;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    const std::string* v = _impl->find(key);
    // strtol would turn an empty text into 0 with end at the terminator, which the check below
    // would accept as a number.
    if (!v || v->empty()) return defaultValue;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would spoil
    // a good value.
    errno = 0;
    long n = std::strtol(v->c_str(), &end, 10);
    // "12px" fails because end stops at 'p'. Where long has 64 bits, "3000000000" parses without
    // ERANGE, and the INT_MAX test is what rejects it.
    if (*end != '\0' || errno == ERANGE || n < INT_MIN || n > INT_MAX) return defaultValue;
    return static_cast<int>(n);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    // Every float fits a double exactly, so the default comes back unchanged.
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    const std::string* v = _impl->find(key);
    if (!v || v->empty()) return defaultValue;
    char* end = nullptr;
    double d = std::strtod(v->c_str(), &end);
    return *end == '\0' ? d : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const std::string* v = _impl->find(key);
    return v ? *v : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    _impl->set(key, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    _impl->set(key, std::to_string(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    // Nine significant digits are enough to get the same float back: 0.1f is stored as
    // "0.100000001".
    _impl->set(key, realText(value, 9));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    // A double needs 17 digits for the same round trip.
    _impl->set(key, realText(value, 17));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    _impl->set(key, value);
}

void UserDefault::deleteValueForKey(const std::string& key) {
    // The file is rewritten only if the key was there.
    if (_impl->values.erase(key) > 0) _impl->save();
}

bool UserDefault::hasKey(const std::string& key) {
    // Tells a stored empty string, which counts as present, from a missing key.
    return _impl->find(key) != nullptr;
}

}  // namespace eng
