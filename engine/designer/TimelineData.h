// The immutable content of a designer file's timeline: frame count, speed, named clips and key-frame tracks.
#pragma once

#include <string>
#include <vector>

namespace eng {

// A named frame range of a timeline.
struct AnimationInfo {
    std::string name;
    int startIndex = 0;
    int endIndex = 0;
};

enum class TrackProperty { POSITION, SCALE, ROTATION, OPACITY, VISIBLE, COLOR };

struct KeyFrame {
    int frame = 0;
    float value[3] = {0, 0, 0};  // x/y, sx/sy, degrees, opacity, 0 or 1, r/g/b by property
    bool step = false;           // hold this value until the next key frame instead of interpolating
};

struct TimelineTrack {
    std::vector<std::string> path;  // child names from the timeline's node; empty = the node itself
    TrackProperty property = TrackProperty::POSITION;
    std::vector<KeyFrame> frames;  // at least one, strictly increasing frame numbers
};

struct TimelineData {
    int duration = 0;  // last frame index
    float speed = 1;
    std::vector<AnimationInfo> clips;
    std::vector<TimelineTrack> tracks;
};

}  // namespace eng
