// The animation of a designer file: an action that plays named clips or frame ranges on its node.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/designer/TimelineData.h"
#include "engine/scene/WeakNodePtr.h"

namespace eng {

// Run it on its node (node->runAction(timeline)); it ticks with the action system and is never done by
// itself. Time: FRAMES_PER_SECOND frames per second of action time, times the time speed.
//
// Playing a range start..end (frames clamped to 0..duration, end at least start) shows start at once
// (tracks applied), then one frame more per frame of time:
// - once: start, start + 1, ..., end; the step that reaches end stops the play (isPlaying() false) and
//   runs the last-frame callback (and the clip's end callback for play(name)); that is (end − start)
//   frames after the start; a range of one frame stops at the first step;
// - looped: start ... end, then start again; the callbacks run each time end is reached.
// gotoFrameAndPause shows a frame and stops. An unknown clip name is a no-op (logged). One step shows at
// most 100 000 frames; the rest of a longer step is dropped.
//
// Key-frame tracks act on the track target: the first node the timeline was run on (or the node given
// to setTrackTarget). Running the timeline on another node later (an overlay that holds the original
// node) keeps animating the original node's tracks, as long as that node is the host itself or lies in
// the host's subtree. (The action manager refuses to run one action on two nodes at once, so a timeline
// still running on its node keeps ticking there.) The track target is not retained (it usually owns the
// timeline as its user object); once it is destroyed the tracks animate nothing, while play state and
// callbacks go on.
class Timeline : public Action {
public:
    static constexpr int FRAMES_PER_SECOND = 60;

    // A timeline of the data (shared with clones); autoreleased. Not playing, on frame 0.
    static Timeline* create(std::shared_ptr<const TimelineData> data);

    // A fresh timeline of the same data (frame 0, not playing, the data's speed, no callbacks).
    Timeline* clone() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    // The play state stays as it is, so a timeline run again later goes on where it was.
    void stop() override;
    void step(float dt) override;

    std::optional<AnimationInfo> getAnimationInfo(const std::string& name) const;
    bool IsAnimationInfoExists(const std::string& name) const;
    const std::vector<AnimationInfo>& getAnimationInfos() const { return _data->clips; }

    void play(const std::string& name, bool loop);
    // To the last frame of the timeline.
    void gotoFrameAndPlay(int startIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    // Starts at currentIndex (clamped into the range).
    void gotoFrameAndPlay(int startIndex, int endIndex, int currentIndex, bool loop);
    void gotoFrameAndPause(int frame);
    // pause keeps the range; resume goes on from the shown frame unless the play has finished.
    void pause();
    void resume();
    bool isPlaying() const { return _playing; }
    bool isLoop() const { return _loop; }

    // Negative or non-finite speeds count as 0.
    void setTimeSpeed(float speed);
    float getTimeSpeed() const { return _speed; }
    int getCurrentFrame() const { return _current; }
    int getStartFrame() const { return _start; }
    int getEndFrame() const { return _end; }
    int getDuration() const { return _data->duration; }

    void setLastFrameCallFunc(const std::function<void()>& callback) { _lastFrameCallback = callback; }
    void clearLastFrameCallFunc() { _lastFrameCallback = nullptr; }
    // Runs when the named clip, played with play(name), reaches its end frame.
    void setAnimationEndCallFunc(const std::string& name, const std::function<void()>& callback);

    void setTrackTarget(Node* node) { _trackTarget = node; }
    Node* getTrackTarget() const { return _trackTarget.get(); }
    const TimelineData& getData() const { return *_data; }

private:
    explicit Timeline(std::shared_ptr<const TimelineData> data);
    void startRange(int start, int end, int current, bool loop, const std::string& clip);
    void advanceOneFrame();
    void reachedEnd();
    void applyFrame(int frame);
    bool trackTargetReachable() const;

    std::shared_ptr<const TimelineData> _data;
    WeakNodePtr _trackTarget;  // not retained: it owns the timeline (user object) or runs it
    Node* _host = nullptr;     // the node it was last started on
    float _speed = 1;
    double _accumulated = 0;  // frames of time not yet shown
    int _start = 0;
    int _end = 0;
    int _current = 0;
    bool _loop = false;
    bool _playing = false;
    bool _finished = false;
    unsigned int _generation = 0;  // bumped by every start or stop, so callbacks can restart the play
    std::string _clip;             // the clip being played by name, or ""
    std::function<void()> _lastFrameCallback;
    std::map<std::string, std::function<void()>> _clipEndCallbacks;
};

}  // namespace eng
