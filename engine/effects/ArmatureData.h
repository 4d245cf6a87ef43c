// The data of a skeletal armature: bones with their rest pose and picture, and movements of key frames.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace eng {

// A bone's local transform in its parent bone's space.
struct BonePose {
    Vec2 position;
    float rotation = 0;  // degrees, clockwise
    Vec2 scale{1, 1};
    int opacity = 255;

    // Linear blend from this pose to `to`, t in 0..1.
    BonePose lerp(const BonePose& to, float t) const;
};

struct BoneData {
    std::string name;
    std::string parent;  // "" for a bone of the armature itself; a parent is listed before its children
    BonePose pose;       // rest pose
    int zOrder = 0;
    // Picture shown at the bone's origin: a sprite-frame name, or an image file when `imageIsFile`.
    std::string image;
    bool imageIsFile = false;
    Vec2 imageAnchor{0.5f, 0.5f};
};

struct BoneKeyFrame {
    int frame = 0;
    BonePose pose;
};

// The key frames of one bone in a movement, in increasing frame order. Between key frames the pose is
// interpolated linearly; before the first and after the last it holds.
struct BoneTrack {
    std::string bone;
    std::vector<BoneKeyFrame> frames;

    BonePose poseAt(float frame) const;
};

struct MovementData {
    std::string name;
    int duration = 0;    // the last frame (frames 0 .. duration), 60 frames per second at speed 1
    bool loop = true;    // what play() uses when asked for the movement's own choice
    int durationTo = 0;  // frames of blending from the previous pose, when play() asks for the default
    std::vector<BoneTrack> tracks;

    const BoneTrack* track(const std::string& bone) const;
};

struct ArmatureData {
    std::string name;
    std::vector<BoneData> bones;
    std::vector<MovementData> movements;

    const BoneData* bone(const std::string& name) const;
    const MovementData* movement(const std::string& name) const;
};

}  // namespace eng
