// Drives the engine from tests: frames, time, input, node look-up by path, pinned clock and seed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/events/EventKeyboard.h"

namespace eng {

class Node;

// Input calls only queue the event; it is dispatched in the input step of the next frame (tap() steps the
// frames itself). Touch points are in design coordinates; they go through the GL view's screen conversion
// when there is a view, as a real touch would.
class TestDriver {
public:
    static constexpr float FRAME_DT = 1.0f / 60;

    // Frames of FRAME_DT; each also advances a pinned clock by FRAME_DT.
    void step(int frames = 1);
    // As many frames as the seconds last (rounded to the nearest frame, at least one for a positive time).
    void advance(double seconds);
    static int framesFor(double seconds);

    void touchBegan(const Vec2& designPoint, int touchId = 0);
    void touchMoved(const Vec2& designPoint, int touchId = 0);
    void touchEnded(const Vec2& designPoint, int touchId = 0);
    void touchCancelled(const Vec2& designPoint, int touchId = 0);
    // began, one frame, ended, one frame.
    void tapAt(const Vec2& designPoint, int touchId = 0);
    void keyPressed(EventKeyboard::KeyCode code);
    void keyReleased(EventKeyboard::KeyCode code);
    // pressed, one frame, released, one frame.
    void keyTap(EventKeyboard::KeyCode code);

    // Child names from the running scene, separated by '/' ("LayerGamePlay/MainGame"); an empty segment
    // is the empty name. The empty path is the scene itself. nullptr when any step is missing or there is
    // no running scene.
    static Node* findNode(const std::string& path);
    static Node* findNode(const std::vector<std::string>& names);
    // The centre of the node's content box in world (design) space.
    static Vec2 worldCentre(const Node* node);
    // Taps the node found by path at its world centre; false (and no frames) when it is not found.
    bool tap(const std::string& path);

    static void pinClock(double epochSeconds);
    static void unpinClock();
    // std::srand(seed) and the shared RandomEngine.
    static void pinRandomSeed(unsigned int seed);

    int getFramesStepped() const { return _frames; }

    // Called after every frame that step() runs, outside the frame (the simulated host's tick, which
    // delivers the replies due). One for the process; an empty function removes it.
    static void setAfterFrame(std::function<void()> afterFrame);

private:
    static void queueTouch(int phase, const Vec2& designPoint, int touchId);
    int _frames = 0;
};

}  // namespace eng
