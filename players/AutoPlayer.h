// A simple scripted player for watching a battle headless: it walks right, turns to and fires at the
// nearest zombie, jumps into the houses it passes, taps conversations on, and goes through the briefing.
// It acts only through touches at design coordinates, as a person would.
#pragma once

#include <string>

#include "engine/base/Types.h"

class LayerGamePlay;

class AutoPlayer {
public:
    enum class Result { None, Won, Lost };

    // Looks at the running scene and queues this frame's touches; call once after every frame.
    void step();
    // Lets every held touch go.
    void releaseAll();

    Result result() const { return outcome; }
    static const char* resultName(Result result);
    // The battle's decision was seen (the win or game-over screen is open).
    bool isDone() const { return outcome != Result::None; }

    // How near (in design units) a zombie must be to be fought, and a house to be jumped into.
    float fightRange = 560;
    // How far before the street's end the player stops to fight.
    float endMargin = 360;
    float houseRange = 220;

private:
    enum Touch { kMoveTouch = 1, kFireTouch = 2, kTapTouch = 3 };
    void hold(int id, const eng::Vec2& point);
    void release(int id);
    void tap(const eng::Vec2& point);
    void play(LayerGamePlay* battle);

    Result outcome = Result::None;
    bool moveHeld = false;
    eng::Vec2 movePoint;
    bool fireHeld = false;
    bool tapDown = false;
    eng::Vec2 lastTap;
    int frame = 0;
    int tapCooldown = 0;
    bool endReached = false;
};
