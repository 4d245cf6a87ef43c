// Reads and checks the JSON text of a designer file (docs/designer-format.md) into plain node descriptions.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/designer/TimelineData.h"
#include "engine/designer/detail/NodeDescription.h"

namespace eng {

struct DesignerDocument {
    std::optional<NodeDescription> root;  // absent when the file has no "root" member
    TimelineData timeline;                // empty when the file has no "timeline" member
};

// Every limit of the format is checked here, so that building engine objects from a document cannot fail
// on sizes or kinds. The parser never recurses deeper than kMaxDepth and parses JSON iteratively.
class DesignerParser {
public:
    static constexpr std::size_t kMaxFileBytes = 8u * 1024 * 1024;
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxNodes = 20000;
    static constexpr std::size_t kMaxString = 4096;
    static constexpr std::size_t kMaxText = 65536;
    static constexpr float kMaxCoordinate = 1e6f;
    static constexpr float kMaxScale = 1e4f;
    static constexpr float kMaxAngle = 1e5f;
    static constexpr int kMaxDuration = 1000000;
    static constexpr std::size_t kMaxClips = 4096;
    static constexpr std::size_t kMaxTracks = 4096;
    static constexpr std::size_t kMaxKeyFrames = 200000;
    static constexpr int kMaxParticles = 100000;

    // True and a filled document when the bytes are a valid designer file; otherwise false and a reason
    // naming the place in the file.
    static bool parse(const char* data, std::size_t size, DesignerDocument& out, std::string& error);
};

}  // namespace eng
