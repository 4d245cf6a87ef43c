// Creation of parsed maps from files or text, and the last failure's reason.
#include "engine/tiled/TMXMapInfo.h"

#include <new>

#include "engine/io/FileUtils.h"
#include "engine/tiled/detail/TMXReader.h"

namespace eng {

namespace {

// The string is allocated once and never deleted, so references handed out by lastError() stay
// valid even while other statics are destroyed at exit.
std::string& lastErrorText() {
    static std::string* text = new std::string();
    return *text;
}

// Gives "maps" for "maps/a.tmx" and "" for a bare "a.tmx", which createWithXML takes as the root.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

}  // namespace

const std::string& TMXMapInfo::lastError() {
    return lastErrorText();
}

void TMXMapInfo::clearLastError() {
    lastErrorText().clear();
}

TMXMapInfo* TMXMapInfo::create(const std::string& tmxFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(tmxFile);
    if (fullPath.empty()) {
        lastErrorText() = tmxFile + ": map file not found";
        return nullptr;
    }
    std::string xml = files->getStringFromFile(fullPath);
    if (xml.empty()) {
        lastErrorText() = tmxFile + ": map file is empty or unreadable";
        return nullptr;
    }
    TMXMapInfo* info = createWithXML(xml, folderOf(fullPath));
    if (!info) {
        // Puts the file name before the reason createWithXML has just stored; the right side is a
        // finished string before the assignment overwrites its source.
        lastErrorText() = tmxFile + ": " + lastErrorText();
        return nullptr;
    }
    info->_fileName = fullPath;
    return info;
}

TMXMapInfo* TMXMapInfo::createWithXML(const std::string& xml, const std::string& resourcePath) {
    auto* info = new (std::nothrow) TMXMapInfo();
    if (!info) {
        lastErrorText() = "out of memory";
        return nullptr;
    }
    info->_resourcePath = resourcePath;
    TMXReader reader(info, resourcePath);
    if (!reader.read(xml)) {
        lastErrorText() = reader.error();
        // A half-filled map is released here and never reaches autorelease(), so callers get
        // either a complete map or nullptr.
        info->release();
        return nullptr;
    }
    // Cleared only once parsing has succeeded, so a reason left by an earlier failure does not
    // outlive a good load.
    lastErrorText().clear();
    info->autorelease();
    return info;
}

}  // namespace eng
