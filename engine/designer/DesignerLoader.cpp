// Designer files to nodes and timelines: read, check, build; a broken file gives nullptr and a log line.
#include "engine/designer/DesignerLoader.h"

#include <sys/stat.h>

#include <memory>

#include "engine/designer/Timeline.h"
#include "engine/designer/detail/DesignerParser.h"
#include "engine/designer/detail/NodeBuilder.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

// Turns designer bytes into a node tree or a timeline. Entry points that take a file name first
// load it through a size check, and those that take bytes skip that step; both then meet in one
// helper per result, which parses into a temporary document and builds from it. A failure found
// here is logged with the file name where it is detected, and nullptr is passed up without a
// second line.
bool parse(const char* data, std::size_t size, const std::string& fileName, DesignerDocument& doc) {
    std::string error;
    if (DesignerParser::parse(data, size, doc, error)) return true;
    log("DesignerLoader: %s: %s", fileName.c_str(), error.c_str());
    return false;
}

Node* nodeFrom(const char* data, std::size_t size, const std::string& fileName) {
    DesignerDocument doc;
    if (!parse(data, size, fileName, doc)) return nullptr;
    // A document can parse without having a root, and the builder call below dereferences it.
    if (!doc.root) {
        log("DesignerLoader: %s: no \"root\" node", fileName.c_str());
        return nullptr;
    }
    return NodeBuilder::build(*doc.root, fileName);
}

Timeline* timelineFrom(const char* data, std::size_t size, const std::string& fileName) {
    DesignerDocument doc;
    if (!parse(data, size, fileName, doc)) return nullptr;
    // The local document is about to go away, so its timeline is moved out, not copied. It becomes
    // shared const data, which clones of the timeline can use together. A missing root is no
    // obstacle here.
    return Timeline::create(std::make_shared<const TimelineData>(std::move(doc.timeline)));
}

// The file's bytes, or empty with a log line when it cannot be read or is too large to be a designer file.
std::string readFile(const std::string& fileName) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    struct stat st {};
    // The size is checked before reading, so an oversized file is not loaded into memory; one of
    // exactly the limit passes. If the path is empty or stat fails, the check is skipped and the
    // read below decides.
    if (!path.empty() && ::stat(path.c_str(), &st) == 0 &&
        static_cast<unsigned long long>(st.st_size) > DesignerParser::kMaxFileBytes) {
        log("DesignerLoader: %s: file larger than %zu bytes", fileName.c_str(),
            DesignerParser::kMaxFileBytes);
        return std::string();
    }
    std::string bytes = FileUtils::getInstance()->getStringFromFile(fileName);
    if (bytes.empty()) log("DesignerLoader: %s: file missing or empty", fileName.c_str());
    return bytes;
}

const char* chars(const std::vector<unsigned char>& bytes) {
    return reinterpret_cast<const char*>(bytes.data());
}

}  // namespace

Node* DesignerLoader::createNode(const std::string& fileName) {
    std::string bytes = readFile(fileName);
    // Empty bytes mean readFile has already logged the reason, so parsing them would add a second
    // line.
    return bytes.empty() ? nullptr : nodeFrom(bytes.data(), bytes.size(), fileName);
}

Node* DesignerLoader::createNodeFromData(const std::vector<unsigned char>& bytes,
                                         const std::string& fileName) {
    // An empty vector may give a null data pointer, so the bytes are valid only together with
    // their size.
    return nodeFrom(chars(bytes), bytes.size(), fileName);
}

Node* DesignerLoader::createNodeFromData(const std::string& bytes, const std::string& fileName) {
    return nodeFrom(bytes.data(), bytes.size(), fileName);
}

Timeline* DesignerLoader::createTimeline(const std::string& fileName) {
    std::string bytes = readFile(fileName);
    // An empty or unreadable file gives nullptr, unlike a parsed file that merely has no timeline.
    return bytes.empty() ? nullptr : timelineFrom(bytes.data(), bytes.size(), fileName);
}

Timeline* DesignerLoader::createTimelineFromData(const std::vector<unsigned char>& bytes,
                                                 const std::string& fileName) {
    return timelineFrom(chars(bytes), bytes.size(), fileName);
}

Timeline* DesignerLoader::createTimelineFromData(const std::string& bytes, const std::string& fileName) {
    return timelineFrom(bytes.data(), bytes.size(), fileName);
}

}  // namespace eng
