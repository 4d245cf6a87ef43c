// Movement playback of an armature: blending in, frame stepping, looping and movement events.
#include "engine/effects/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/effects/Armature.h"
#include "engine/io/Log.h"

namespace eng {

namespace {
// Moves a frame position through a movement and writes the resulting pose to each bone. play and
// playWithIndex find the movement and hand it to start, which captures the poses to blend from;
// update spends time on the blend first and on the movement after. Both pose the bones through
// applyFrame before they send an event.
constexpr float kFramesPerSecond = 60;
}

ArmatureAnimation* ArmatureAnimation::create(Armature* armature) {
    auto* animation = new (std::nothrow) ArmatureAnimation();
    if (!animation) return nullptr;
    animation->_armature = armature;
    animation->autorelease();
    return animation;
}

// Looked up by name on each call, so no pointer into the armature's data is held between frames.
const MovementData* ArmatureAnimation::movement() const {
    return _movementID.empty() ? nullptr : _armature->getArmatureData().movement(_movementID);
}

void ArmatureAnimation::play(const std::string& movementName, int durationTo, int loop) {
    const MovementData* m = _armature->getArmatureData().movement(movementName);
    if (!m) {
        log("Armature %s: no movement %s", _armature->getArmatureName().c_str(), movementName.c_str());
        return;
    }
    start(*m, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    const auto& movements = _armature->getArmatureData().movements;
    if (index < 0 || static_cast<std::size_t>(index) >= movements.size()) {
        log("Armature %s: no movement at index %d", _armature->getArmatureName().c_str(), index);
        return;
    }
    start(movements[static_cast<std::size_t>(index)], durationTo, loop);
}

void ArmatureAnimation::start(const MovementData& m, int durationTo, int loop) {
    _movementID = m.name;
    _frame = 0;
    // Negative takes the movement's own choice, 0 gives once and a positive value looped.
    _loop = loop < 0 ? m.loop : loop > 0;
    _blendFrames = static_cast<float>(durationTo < 0 ? m.durationTo : durationTo);
    _blendElapsed = 0;
    _blendFrom.clear();
    // Captured before applyFrame overwrites the poses, and in getBones order, because applyFrame
    // matches them by index.
    for (Bone* bone : _armature->getBones()) _blendFrom.push_back(bone->currentPose());
    _paused = false;
    _complete = false;
    _stopped = false;
    applyFrame();
    notify(MovementEventType::START);
}

void ArmatureAnimation::pause() {
    _paused = true;
}

void ArmatureAnimation::resume() {
    _paused = false;
}

void ArmatureAnimation::stop() {
    _stopped = true;
}

// The pause comes second because gotoAndPlay clears the flag.
void ArmatureAnimation::gotoAndPause(int frame) {
    gotoAndPlay(frame);
    _paused = true;
}

// stop() keeps the movement's name, so this can set a stopped or completed movement going again.
// Zero blend frames make applyFrame show the target pose in full.
void ArmatureAnimation::gotoAndPlay(int frame) {
    const MovementData* m = movement();
    if (!m) return;
    _frame = static_cast<float>(std::clamp(frame, 0, m->duration));
    _blendFrames = 0;
    _blendElapsed = 0;
    _paused = false;
    _complete = false;
    _stopped = false;
    applyFrame();
}

bool ArmatureAnimation::isPlaying() const {
    return movement() && !_stopped && !_paused && !_complete;
}

int ArmatureAnimation::getCurrentFrameIndex() const {
    return static_cast<int>(std::floor(_frame));
}

int ArmatureAnimation::getMovementCount() const {
    return static_cast<int>(_armature->getArmatureData().movements.size());
}

void ArmatureAnimation::setSpeedScale(float scale) {
    _speedScale = std::isfinite(scale) ? std::max(0.0f, scale) : 0;
}

void ArmatureAnimation::update(float dt) {
    // Written as !(dt > 0) so that a NaN is turned away along with zero and negative times.
    if (!isPlaying() || !(dt > 0)) return;
    const MovementData& m = *movement();
    float frames = dt * kFramesPerSecond * _speedScale;
    // With 8 of 10 blend frames done, 0.05 s at speed 1 is 3 frames: 2 finish the blend and 1
    // moves the movement to frame 1.
    if (_blendElapsed < _blendFrames) {
        // The blend uses the time first; what is left over moves the movement on.
        const float remaining = _blendFrames - _blendElapsed;
        if (frames >= remaining) {
            _blendElapsed = _blendFrames;
            frames -= remaining;
        } else {
            _blendElapsed += frames;
            frames = 0;
        }
    }
    _frame += frames;
    const bool blending = _blendElapsed < _blendFrames;
    const float end = static_cast<float>(m.duration);
    MovementEventType event = MovementEventType::START;
    bool ended = false;
    if (!blending && !_loop && _frame >= end) {
        _frame = end;
        _complete = true;
        event = MovementEventType::COMPLETE;
        // With duration 30, position 65 wraps to 5 and sends one LOOP_COMPLETE, although the end
        // was passed twice. A duration of 0 is kept out because fmod by 0 yields NaN.
        ended = true;
    } else if (!blending && _loop && m.duration > 0 && _frame >= end) {
        _frame = std::fmod(_frame, end);
        event = MovementEventType::LOOP_COMPLETE;
        ended = true;
    }
    // Posed before the event, so a handler that starts another movement does not have its pose
    // overwritten by this one.
    applyFrame();
    if (ended) notify(event);
}

void ArmatureAnimation::applyFrame() {
    const MovementData* m = movement();
    if (!m) return;
    float blend = _blendFrames > 0 ? std::min(1.0f, _blendElapsed / _blendFrames) : 1.0f;
    const Vector<Bone*>& bones = _armature->getBones();
    for (std::size_t i = 0; i < bones.size(); ++i) {
        Bone* bone = bones.at(i);
        const BoneTrack* track = m->track(bone->getBoneData().name);
        // A bone without a track in this movement goes to its rest pose instead of keeping what
        // the last movement left.
        BonePose target = track ? track->poseAt(_frame) : bone->getBoneData().pose;
        if (blend < 1 && i < _blendFrom.size()) target = _blendFrom[i].lerp(target, blend);
        bone->applyPose(target);
    }
}

void ArmatureAnimation::notify(MovementEventType type) {
    if (!_callback) return;
    MovementEventCallback callback = _callback;  // the handler may replace itself
    callback(_armature, type, _movementID);
}

}  // namespace eng
