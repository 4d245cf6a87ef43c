// A car on the street: it drops in, the hero gets in by its door, and while he drives it speeds up and
// slows down in small steps, burns fuel, runs over zombies (the battle controller turns its speed into
// damage) and stays on screen. With the fuel gone the hero is put out after a grace time.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {
class Node;
class Timeline;
namespace ui {
class LoadingBar;
}
}  // namespace eng

// The clip the car shows.
enum TransportState {
    TRANSPORT_STATE_NONE = 0,
    TRANSPORT_STATE_START = 1,
    TRANSPORT_STATE_RUN_FORWARD = 2,
    TRANSPORT_STATE_RUN_BACK = 3,
    TRANSPORT_STATE_SLOW_FORWARD = 4,
    TRANSPORT_STATE_STOP_FORWARD = 5,
    TRANSPORT_STATE_JUMP_OUT = 6,  // parked, nobody driving
    TRANSPORT_STATE_SHOW_UP = 7,
    // Coasting backwards faster than 2 px a frame ("slow_back" plays once per such phase).
    TRANSPORT_STATE_SLOW_BACK = 8
};

// Ownership: `create` hands out the first reference (no automatic release); the battle controller's list
// retains the car. The street holds the node.
class Transport : public eng::Ref {
public:
    static Transport* create();
    bool init();
    static std::string fileName() { return "cos/car.csb"; }
    void setSprite(eng::Node* node);
    float animationShowUp();
    void update();
    void runRight();
    void runLeft();
    // The hero gets in: the start clip, a start delay of 1.5 x its length, the grace time, engine on.
    void resetDelayTransform();
    float animationStart();
    // The hero gets out (or is put out): "jump_out" once, parked, engine off, no speed asked.
    void animationJumpOut();
    void animationSlowForward();
    void animationSlowBack();
    void animationRunForward();
    void animationStopForward();
    void animationRunBack();
    eng::Rect boundingBox() const;
    eng::Rect boundingBoxDoor() const;
    bool haveGar() const { return fuel > 0; }
    void moveFinish();

    // ---- the car: its node, body and door boxes, timeline and fuel bar; fuel, speed and state; the timers
    // of its show-up clip, its start and its stop after the fuel ran out ----
    float outOfFuelTimer = 0;
    float requestedSpeed = 0;  // +10 forward, -8 backward, 0
    float speed = 0;           // pixels per frame, positive to the right
    std::string kind;
    float fuel = 0;
    float maxFuel = 0;
    eng::Node* node = nullptr;
    eng::Node* sizeNode = nullptr;
    eng::Node* doorNode = nullptr;
    float startDelay = 0;
    eng::Timeline* timeline = nullptr;
    eng::ui::LoadingBar* fuelBar = nullptr;  // "garBar" inside "garNode"
    TransportState state = TRANSPORT_STATE_NONE;
    bool finished = false;
    float showUpTimer = 0;
    bool engineOn = false;

    // Older names of two fields, kept for callers written against them.
    eng::ui::LoadingBar*& garBar = fuelBar;
    float& fullTank = maxFuel;

protected:
    Transport() = default;

private:
    void playState(TransportState target, const char* clip, bool loop);
};
