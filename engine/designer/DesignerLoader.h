// Builds node trees and timelines from designer files (docs/designer-format.md).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Node;
class Timeline;

// Every call gives nullptr, with one log line "DesignerLoader: <file>: <reason>", when the file cannot be
// read or its bytes do not build; never a crash. Results are autoreleased.
//
// A file that parses is kept parsed, by its name (the resolved path for the calls that read a file, the
// name given for those handed the bytes), together with its bytes: the node and the timeline of a file, and
// every later build of it, come from one parse for as long as the bytes are the same. Other bytes under the
// name (a file written anew) are parsed again and replace the kept ones. A file that does not parse is not
// kept. Safe to call from any thread, as far as the parse goes.
class DesignerLoader {
public:
    // Reads the file through FileUtils (search paths apply).
    static Node* createNode(const std::string& fileName);
    static Node* createNodeFromData(const std::vector<unsigned char>& bytes, const std::string& fileName);
    static Node* createNodeFromData(const std::string& bytes, const std::string& fileName);

    // A file without a timeline gives an empty one (duration 0, no clips).
    static Timeline* createTimeline(const std::string& fileName);
    static Timeline* createTimelineFromData(const std::vector<unsigned char>& bytes,
                                            const std::string& fileName);
    static Timeline* createTimelineFromData(const std::string& bytes, const std::string& fileName);

    // Drops every kept parse, as a new process would start; timelines made earlier keep their data.
    static void forgetCache();
    // The JSON parses run since the process started, a broken file's included; forgetCache keeps counting.
    static std::uint64_t getParseCount();
};

}  // namespace eng
