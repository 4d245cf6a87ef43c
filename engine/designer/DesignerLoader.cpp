// Designer files to nodes and timelines: read, check (once per file's bytes), build; a broken file gives
// nullptr and a log line.
#include "engine/designer/DesignerLoader.h"

#include <sys/stat.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "engine/designer/Timeline.h"
#include "engine/designer/detail/DesignerParser.h"
#include "engine/designer/detail/NodeBuilder.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

// A file that parsed: its bytes and what they describe.
struct ParsedFile {
    std::string bytes;
    std::optional<NodeDescription> root;
    std::shared_ptr<const TimelineData> timeline;
};

using ParsedFilePtr = std::shared_ptr<const ParsedFile>;

// The kept parses by name and the parse count, behind one mutex that is never held while parsing.
struct ParsedFiles {
    std::mutex mutex;
    std::unordered_map<std::string, ParsedFilePtr> byName;
    std::uint64_t parses = 0;
};

// Never destroyed, so that a build during the process's exit still finds it.
ParsedFiles& parsedFiles() {
    static ParsedFiles* const files = new ParsedFiles();
    return *files;
}

// The parse of the bytes, the one kept under the key when it was made from the same bytes; otherwise
// parsed now and kept under the key. nullptr with a log line naming fileName when the bytes do not parse.
ParsedFilePtr parsed(std::string_view bytes, const std::string& key, const std::string& fileName) {
    ParsedFiles& files = parsedFiles();
    {
        std::lock_guard<std::mutex> lock(files.mutex);
        auto kept = files.byName.find(key);
        if (kept != files.byName.end() && kept->second->bytes == bytes) return kept->second;
        ++files.parses;
    }
    DesignerDocument doc;
    std::string error;
    if (!DesignerParser::parse(bytes.data(), bytes.size(), doc, error)) {
        log("DesignerLoader: %s: %s", fileName.c_str(), error.c_str());
        return nullptr;
    }
    auto file = std::make_shared<ParsedFile>();
    file->bytes = bytes;
    file->root = std::move(doc.root);
    file->timeline = std::make_shared<const TimelineData>(std::move(doc.timeline));
    std::lock_guard<std::mutex> lock(files.mutex);
    files.byName[key] = file;
    return file;
}

Node* nodeFrom(const ParsedFilePtr& file, const std::string& fileName) {
    if (!file) return nullptr;
    if (!file->root) {
        log("DesignerLoader: %s: no \"root\" node", fileName.c_str());
        return nullptr;
    }
    return NodeBuilder::build(*file->root, fileName);
}

Timeline* timelineFrom(const ParsedFilePtr& file) {
    return file ? Timeline::create(file->timeline) : nullptr;
}

// The parse of the file found through FileUtils, kept under its resolved path; nullptr with a log line
// when it cannot be read, is too large to be a designer file or does not parse.
ParsedFilePtr parsedFile(const std::string& fileName) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    struct stat st {};
    if (!path.empty() && ::stat(path.c_str(), &st) == 0 &&
        static_cast<unsigned long long>(st.st_size) > DesignerParser::kMaxFileBytes) {
        log("DesignerLoader: %s: file larger than %zu bytes", fileName.c_str(),
            DesignerParser::kMaxFileBytes);
        return nullptr;
    }
    std::string bytes = FileUtils::getInstance()->getStringFromFile(fileName);
    if (bytes.empty()) {
        log("DesignerLoader: %s: file missing or empty", fileName.c_str());
        return nullptr;
    }
    return parsed(bytes, path, fileName);
}

std::string_view chars(const std::vector<unsigned char>& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

Node* DesignerLoader::createNode(const std::string& fileName) {
    return nodeFrom(parsedFile(fileName), fileName);
}

Node* DesignerLoader::createNodeFromData(const std::vector<unsigned char>& bytes,
                                         const std::string& fileName) {
    return nodeFrom(parsed(chars(bytes), fileName, fileName), fileName);
}

Node* DesignerLoader::createNodeFromData(const std::string& bytes, const std::string& fileName) {
    return nodeFrom(parsed(bytes, fileName, fileName), fileName);
}

Timeline* DesignerLoader::createTimeline(const std::string& fileName) {
    return timelineFrom(parsedFile(fileName));
}

Timeline* DesignerLoader::createTimelineFromData(const std::vector<unsigned char>& bytes,
                                                 const std::string& fileName) {
    return timelineFrom(parsed(chars(bytes), fileName, fileName));
}

Timeline* DesignerLoader::createTimelineFromData(const std::string& bytes, const std::string& fileName) {
    return timelineFrom(parsed(bytes, fileName, fileName));
}

void DesignerLoader::forgetCache() {
    ParsedFiles& files = parsedFiles();
    std::lock_guard<std::mutex> lock(files.mutex);
    files.byName.clear();
}

std::uint64_t DesignerLoader::getParseCount() {
    ParsedFiles& files = parsedFiles();
    std::lock_guard<std::mutex> lock(files.mutex);
    return files.parses;
}

}  // namespace eng
