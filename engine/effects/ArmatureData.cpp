// Look-ups and interpolation of armature data.
#include "engine/effects/ArmatureData.h"

#include <cmath>

namespace eng {

// Mixes poses between key frames and finds bones, tracks and movements by name. poseAt picks the
// two key frames around a position and lets lerp blend them. The look-ups return the first match
// or null, and their pointers lead into the data's own vectors.
BonePose BonePose::lerp(const BonePose& to, float t) const {
    BonePose out;
    out.position = position + (to.position - position) * t;
    out.rotation = rotation + (to.rotation - rotation) * t;
    out.scale = scale + (to.scale - scale) * t;
    // Rounded to the nearest integer: halfway from 255 to 0 is 127.5, which becomes 128.
    out.opacity = static_cast<int>(std::lround(opacity + (to.opacity - opacity) * t));
    return out;
}

BonePose BoneTrack::poseAt(float frame) const {
    if (frames.empty()) return BonePose();
    if (frame <= frames.front().frame) return frames.front().pose;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const BoneKeyFrame& next = frames[i];
        if (frame < next.frame) {
            const BoneKeyFrame& prev = frames[i - 1];
            // Between keys at 10 and 20, frame 15 gives t = 0.5. The divisor stays above zero
            // because key frames strictly increase.
            float t = (frame - prev.frame) / static_cast<float>(next.frame - prev.frame);
            return prev.pose.lerp(next.pose, t);
        }
    }
    return frames.back().pose;
}

const BoneTrack* MovementData::track(const std::string& bone) const {
    for (const BoneTrack& t : tracks)
        if (t.bone == bone) return &t;
    return nullptr;
}

const BoneData* ArmatureData::bone(const std::string& boneName) const {
    for (const BoneData& b : bones)
        if (b.name == boneName) return &b;
    return nullptr;
}

const MovementData* ArmatureData::movement(const std::string& movementName) const {
    for (const MovementData& m : movements)
        if (m.name == movementName) return &m;
    return nullptr;
}

}  // namespace eng
