// Plays the movements of an armature: key-frame poses of its bones, blended in, once or looped.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/effects/ArmatureData.h"

namespace eng {

class Armature;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

// Time runs at 60 frames a second scaled by the speed scale, advanced by the armature's per-frame update
// (so only while the armature is on stage). play() first blends every bone from the pose it has to the
// movement's first frame over `durationTo` frames, then runs frames 0 .. duration: once (it stops on the
// last frame: COMPLETE) or looped (back to frame 0 each time it passes the end: LOOP_COMPLETE).
class ArmatureAnimation : public Ref {
public:
    using MovementEventCallback =
        std::function<void(Armature* armature, MovementEventType type, const std::string& movementID)>;

    // Owned by the armature; `armature` is not retained.
    static ArmatureAnimation* create(Armature* armature);

    // durationTo < 0: the movement's own blend frames; loop < 0: the movement's own choice, 0: once,
    // > 0: looped. An unknown name logs and changes nothing.
    void play(const std::string& movementName, int durationTo = -1, int loop = -1);
    // The movement at that index of the data; an index out of range logs and changes nothing.
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    void pause();
    void resume();
    // Ends the movement where it is: nothing plays until the next play().
    void stop();
    // Shows the frame (clamped to the movement) without blending; pauses or keeps playing from it.
    void gotoAndPause(int frame);
    void gotoAndPlay(int frame);

    // Playing: a movement is under way, not paused, not completed.
    bool isPlaying() const;
    bool isPause() const { return _paused; }
    bool isComplete() const { return _complete; }
    // "" before the first play.
    const std::string& getCurrentMovementID() const { return _movementID; }
    int getCurrentFrameIndex() const;
    int getMovementCount() const;
    // Negative and non-finite scales are taken as 0 (frozen).
    void setSpeedScale(float scale);
    float getSpeedScale() const { return _speedScale; }

    void setMovementEventCallFunc(const MovementEventCallback& callback) { _callback = callback; }

    // Advances by dt seconds; the armature calls it once per frame.
    void update(float dt);

private:
    ArmatureAnimation() = default;
    const MovementData* movement() const;
    void start(const MovementData& m, int durationTo, int loop);
    void applyFrame();
    void notify(MovementEventType type);

    Armature* _armature = nullptr;
    std::string _movementID;
    float _frame = 0;        // position in the movement, in frames
    float _blendFrames = 0;  // length of the blend in
    float _blendElapsed = 0;
    std::vector<BonePose> _blendFrom;  // bone poses when the blend began, in bone order
    bool _loop = false;
    bool _paused = false;
    bool _complete = false;
    bool _stopped = true;
    float _speedScale = 1;
    MovementEventCallback _callback;
};

}  // namespace eng
