// Builds node trees and timelines from designer files (docs/designer-format.md).
#pragma once

#include <string>
#include <vector>

namespace eng {

class Node;
class Timeline;

// Every call gives nullptr, with one log line "DesignerLoader: <file>: <reason>", when the file cannot be
// read or its bytes do not build; never a crash. Results are autoreleased.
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
};

}  // namespace eng
