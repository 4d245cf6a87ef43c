// Timeline play state, frame stepping at 60 frames per second, end callbacks and key-frame tracks.
#include "engine/designer/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/base/RefContainers.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

// Time is added in double precision; a frame is due once the accumulated time is within this of it, so
// that 1/60 s steps (not exact in binary) and speeds like 0.6 land on whole frames as expected.
constexpr double kFrameEpsilon = 1e-4;

// Frames shown one by one in a single step at most; the rest of a huge step (a stalled frame, an absurd
// speed) is dropped, so that a looped play cannot keep a step busy for ever.
constexpr double kMaxFramesPerStep = 100000;

// Needs at least one key, with strictly increasing frames. Before the first key and after the last
// one, the nearest key's value holds.
float valueAt(const TimelineTrack& track, int frame, int component) {
    const std::vector<KeyFrame>& keys = track.frames;
    if (frame <= keys.front().frame) return keys.front().value[component];
    if (frame >= keys.back().frame) return keys.back().value[component];
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](int f, const KeyFrame& k) { return f < k.frame; });
    // upper_bound finds the first key after the frame. The two returns above leave frames strictly
    // between first and last key, so both neighbours exist and the division below cannot be by
    // zero.
    const KeyFrame& a = *(next - 1);
    const KeyFrame& b = *next;
    if (a.step) return a.value[component];
    float t = static_cast<float>(frame - a.frame) / static_cast<float>(b.frame - a.frame);
    // With keys 10 at frame 0 and 20 at frame 10, frame 5 gives t = 0.5 and the value 15.
    return a.value[component] + (b.value[component] - a.value[component]) * t;
}

uint8_t toByte(float v) {
    // Clamping comes first because values outside 0 to 255 would not fit the byte. Halves round
    // up: 127.5 gives 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

void applyTrack(const TimelineTrack& track, Node* node, int frame) {
    switch (track.property) {
        case TrackProperty::POSITION:
            node->setPosition(valueAt(track, frame, 0), valueAt(track, frame, 1));
            break;
        case TrackProperty::SCALE:
            node->setScale(valueAt(track, frame, 0), valueAt(track, frame, 1));
            break;
        case TrackProperty::ROTATION:
            node->setRotation(valueAt(track, frame, 0));
            break;
        case TrackProperty::OPACITY:
            node->setOpacity(toByte(valueAt(track, frame, 0)));
            break;
        case TrackProperty::VISIBLE:
            // Visibility may be interpolated too: between 0 at frame 0 and 1 at frame 10 the node
            // appears at frame 5. A step key delays that to frame 10.
            node->setVisible(valueAt(track, frame, 0) >= 0.5f);
            break;
        case TrackProperty::COLOR:
            node->setColor(Color3B(toByte(valueAt(track, frame, 0)), toByte(valueAt(track, frame, 1)),
                                   toByte(valueAt(track, frame, 2))));
            break;
    }
}

// Depth-first search by pointer; its cost grows with the size of the tree under root.
bool inSubtree(const Node* root, const Node* wanted) {
    if (root == wanted) return true;
    for (const Node* child : root->getChildren()) {
        if (inSubtree(child, wanted)) return true;
    }
    return false;
}

}  // namespace

// Null data is replaced by an empty timeline, so the other methods can use _data without a check.
Timeline::Timeline(std::shared_ptr<const TimelineData> data)
    : _data(data ? std::move(data) : std::make_shared<const TimelineData>()) {
    _speed = _data->speed;
    _end = _data->duration;
}

Timeline* Timeline::create(std::shared_ptr<const TimelineData> data) {
    auto* timeline = new (std::nothrow) Timeline(std::move(data));
    if (timeline) timeline->autorelease();
    return timeline;
}

Timeline* Timeline::clone() const {
    return create(_data);
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _host = target;
    // Set just when there is none yet, so running on another node changes the host but not the
    // node the tracks act on.
    if (!_trackTarget) _trackTarget = target;
}

void Timeline::stop() {
    Action::stop();
    // Without a host the subtree test is skipped, so going to a frame on a stopped timeline still
    // moves its track target.
    _host = nullptr;
}

// ---- Clips
// -------------------------------------------------------------------------------------------------

std::optional<AnimationInfo> Timeline::getAnimationInfo(const std::string& name) const {
    // If two clips share a name, the first one wins.
    for (const AnimationInfo& info : _data->clips) {
        if (info.name == name) return info;
    }
    return std::nullopt;
}

bool Timeline::IsAnimationInfoExists(const std::string& name) const {
    return getAnimationInfo(name).has_value();
}

void Timeline::setAnimationEndCallFunc(const std::string& name, const std::function<void()>& callback) {
    if (callback) {
        _clipEndCallbacks[name] = callback;
    } else {
        // An empty callback removes the entry, so reachedEnd does not find and call an empty
        // function.
        _clipEndCallbacks.erase(name);
    }
}

// ---- Play control
// ------------------------------------------------------------------------------------------

void Timeline::play(const std::string& name, bool loop) {
    std::optional<AnimationInfo> info = getAnimationInfo(name);
    if (!info) {
        log("Timeline: no clip '%s'; nothing played", name.c_str());
        // Whatever was playing before goes on untouched.
        return;
    }
    startRange(info->startIndex, info->endIndex, info->startIndex, loop, name);
}

void Timeline::gotoFrameAndPlay(int startIndex, bool loop) {
    gotoFrameAndPlay(startIndex, _data->duration, startIndex, loop);
}

void Timeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    gotoFrameAndPlay(startIndex, endIndex, startIndex, loop);
}

void Timeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentIndex, bool loop) {
    startRange(startIndex, endIndex, currentIndex, loop, "");
}

void Timeline::startRange(int start, int end, int current, bool loop, const std::string& clip) {
    // The order matters, as each clamp uses the one before. With duration 100, a request for 50 to
    // 20 becomes 50 to 50, a range of one frame.
    _start = std::clamp(start, 0, _data->duration);
    _end = std::clamp(end, _start, _data->duration);
    _current = std::clamp(current, _start, _end);
    _loop = loop;
    _playing = true;
    _finished = false;
    _accumulated = 0;
    _clip = clip;
    // Lets reachedEnd notice that a callback began another play, even one of the same clip and
    // range.
    ++_generation;
    applyFrame(_current);
}

void Timeline::gotoFrameAndPause(int frame) {
    // Clamped to the whole timeline, not to the playing range. Range, loop flag and finished state
    // stay, so a later resume heads for the old end, but without the clip's name and thus without
    // its end callback.
    _current = std::clamp(frame, 0, _data->duration);
    _playing = false;
    _accumulated = 0;
    _clip.clear();
    ++_generation;
    applyFrame(_current);
}

void Timeline::pause() {
    // The generation stays as it is, so pausing inside the last-frame callback does not suppress
    // the clip's end callback.
    _playing = false;
}

void Timeline::resume() {
    if (_finished || _playing) return;
    _playing = true;
}

void Timeline::setTimeSpeed(float speed) {
    // At speed 0 the timeline stands still while isPlaying() remains true.
    _speed = std::isfinite(speed) && speed > 0 ? speed : 0.0f;
}

// ---- Stepping
// ----------------------------------------------------------------------------------------------

void Timeline::step(float dt) {
    // Written as a negated comparison so that a NaN time is rejected as well.
    if (!_playing || !(dt > 0)) return;
    RefPtr<Timeline> keep(this);  // a callback may drop the last other reference
    // Converts seconds to frames and keeps the fraction. At speed 0.6, steps of 1/60 s add 0.6
    // each, so five steps show three frames.
    _accumulated =
        std::min(_accumulated + static_cast<double>(dt) * FRAMES_PER_SECOND * _speed, kMaxFramesPerStep);
    // _playing is tested again for each frame because a callback may pause. A restart from a
    // callback zeroes the accumulated time, so the new range waits for the next step.
    while (_playing && _accumulated >= 1 - kFrameEpsilon) {
        _accumulated -= 1;
        advanceOneFrame();
    }
    // The tolerance lets a frame through slightly early, at 0.99995 for instance, which leaves a
    // tiny negative rest.
    if (_accumulated < 0) _accumulated = 0;
}

void Timeline::advanceOneFrame() {
    if (_current >= _end) {
        if (!_loop) {  // a one-frame range: done at its first step
            reachedEnd();
            return;
        }
        // The wrap takes a frame of its own: looping 0 to 2 shows 0, 1, 2, 0, so a round lasts
        // three frames, whereas a single play ends after two.
        _current = _start;
    } else {
        ++_current;
    }
    applyFrame(_current);
    if (_current == _end) reachedEnd();
}

void Timeline::reachedEnd() {
    if (!_loop) {
        // The state is settled before the callbacks run, so they see isPlaying() as false and a
        // play they start is not overwritten afterwards.
        _playing = false;
        _finished = true;
        _accumulated = 0;
    }
    unsigned int generation = _generation;
    std::string clip = _clip;
    if (_lastFrameCallback) {
        // Called through a copy, since the callback may clear or replace the stored function while
        // it is running.
        std::function<void()> callback = _lastFrameCallback;
        callback();
    }
    if (generation != _generation || clip.empty()) return;  // the callback started something else
    // Looked up after the first callback, so a clip callback set or removed there already counts.
    auto it = _clipEndCallbacks.find(clip);
    if (it != _clipEndCallbacks.end()) {
        std::function<void()> callback = it->second;
        callback();
    }
}

// ---- Tracks
// ------------------------------------------------------------------------------------------------

bool Timeline::trackTargetReachable() const {
    if (!_trackTarget) return false;
    // A track target taken out of the host's tree stops being animated until it is back under it.
    return !_host || inSubtree(_host, _trackTarget.get());
}

void Timeline::applyFrame(int frame) {
    // The cheap test comes first and saves the tree search for timelines without tracks.
    if (_data->tracks.empty() || !trackTargetReachable()) return;
    for (const TimelineTrack& track : _data->tracks) {
        Node* node = _trackTarget.get();
        // Names are resolved anew for each frame, so replaced children are picked up. An empty
        // path leaves the track target itself, and a missing name skips this track alone.
        for (const std::string& name : track.path) {
            node = node->getChildByName(name);
            if (!node) break;
        }
        if (node) applyTrack(track, node, frame);
    }
}

}  // namespace eng
