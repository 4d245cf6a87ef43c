/*
 * Simulates the car frame by frame. The run methods only set requestedSpeed; update moves speed
 * towards it in small steps, burns fuel, picks the matching clip and shifts the node. Binding the
 * node starts the show-up clip, after which the car stands parked until resetDelayTransform starts
 * the engine. The hero's own update reads outOfFuelTimer to decide when he must get out.
 */
#include "battle/Transport.h"

#include <algorithm>

#include "battle/ActorKit.h"
#include "core/VisibleRect.h"
#include "engine/designer/Timeline.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/LoadingBar.h"

namespace {
constexpr float kForward = 10;
constexpr float kBackward = -8;
}  // namespace

Transport* Transport::create() {
    return new Transport();
}

bool Transport::init() {
    fuel = 0;
    requestedSpeed = 0;
    speed = 0;
    engineOn = false;
    finished = false;
    node = nullptr;
    sizeNode = nullptr;
    return true;
}

void Transport::setSprite(eng::Node* newNode) {
    node = newNode;
    if (!node) return;
    sizeNode = node->getChildByName("size");
    doorNode = node->getChildByName("door");
    eng::Node* panel = node->getChildByName("garNode");
    fuelBar = panel ? dynamic_cast<eng::ui::LoadingBar*>(panel->getChildByName("garBar")) : nullptr;
    timeline = timelineOf(node);
    showUpTimer = animationShowUp();
}

// update asks for a clip on every frame; the early return keeps a running clip from starting over,
// and lets an unlooped one play once per state.
void Transport::playState(TransportState target, const char* clip, bool loop) {
    if (state == target) return;
    state = target;
    if (timeline) {
        ActorClip range = readClip(timeline, clip);
        if (range.filled()) timeline->gotoFrameAndPlay(range.start, range.end, loop);
    }
}

float Transport::animationShowUp() {
    state = TRANSPORT_STATE_SHOW_UP;
    return playClipOnce(timeline, readClip(timeline, "show_up"));
}

float Transport::animationStart() {
    return playClipOnce(timeline, readClip(timeline, "start"));
}

// speed is not touched, so a moving car rolls to a halt by the coasting steps in update.
void Transport::animationJumpOut() {
    requestedSpeed = 0;
    if (state == TRANSPORT_STATE_JUMP_OUT) return;
    playClipOnce(timeline, readClip(timeline, "jump_out"));
    state = TRANSPORT_STATE_JUMP_OUT;
    engineOn = false;
}

void Transport::animationSlowForward() {
    playState(TRANSPORT_STATE_SLOW_FORWARD, "slow_foward", false);
}

void Transport::animationSlowBack() {
    playState(TRANSPORT_STATE_SLOW_BACK, "slow_back", false);
}

void Transport::animationRunForward() {
    playState(TRANSPORT_STATE_RUN_FORWARD, "run_foward", true);
}

void Transport::animationStopForward() {
    playState(TRANSPORT_STATE_STOP_FORWARD, "stop_foward", false);
}

void Transport::animationRunBack() {
    playState(TRANSPORT_STATE_RUN_BACK, "run_back", true);
}

void Transport::runRight() {
    requestedSpeed = fuel > 0 ? kForward : 0;
}

void Transport::runLeft() {
    requestedSpeed = fuel > 0 ? kBackward : 0;
}

// Works once. finished also lifts the right-hand limit in update, so the car can drive off the
// screen.
void Transport::moveFinish() {
    if (finished) return;
    finished = true;
    requestedSpeed = fuel > 0 ? kForward : 0;
}

void Transport::resetDelayTransform() {
    startDelay = animationStart() * 1.5f;
    state = TRANSPORT_STATE_START;
    outOfFuelTimer = 1.5f;
    engineOn = true;
}

void Transport::update() {
    if (showUpTimer >= 0) {
        showUpTimer -= kFrameSeconds;
    } else if (state == TRANSPORT_STATE_SHOW_UP) {
        playClipOnce(timeline, readClip(timeline, "jump_out"));
        state = TRANSPORT_STATE_JUMP_OUT;
        engineOn = false;
    }
    if (fuel <= 0) requestedSpeed = 0;
#ifndef NDEBUG
    eng::log("Speed %2f", requestedSpeed);
#endif
    // Until the start delay is over the car neither moves nor burns fuel, and the grace time of an
    // empty tank does not run either.
    if (startDelay > 0) {
        startDelay -= kFrameSeconds;
        return;
    }
    if (fuel <= 0 && outOfFuelTimer > 0) outOfFuelTimer -= kFrameSeconds;

    if (requestedSpeed > 0) {
        fuel = std::max(fuel - 1, 0.0f);
        animationRunForward();
        // Rolling backwards it gains 1 a frame, otherwise 0.5: from -8 it takes 8 frames to stop
        // and 20 more to reach 10.
        speed += speed < 0 ? 1.0f : 0.5f;
        speed = std::min(speed, requestedSpeed);
    } else if (requestedSpeed < 0) {
        fuel = std::max(fuel - 1, 0.0f);
        if (speed > 0) {
            speed -= 0.5f;
            animationStopForward();
        } else {
            speed -= 0.35f;
            animationRunBack();
        }
        speed = std::max(speed, requestedSpeed);
    } else {
        // A standing or coasting car with its engine on burns a fifth of the driving rate: 600
        // units last 600 frames driving, but 3000 like this.
        if (engineOn) fuel = std::max(fuel - 0.2f, 0.0f);
        if (speed < -2) {
            speed += 0.22f;
            animationSlowBack();
        } else if (speed > 2) {
            speed -= 0.2f;
            animationSlowForward();
        } else {
            // Within 2 px a frame the car stops at once: coasting from 10 takes about 40 frames
            // down to 2, then speed drops to 0.
            speed = 0;
            if (timeline && timeline->isPlaying() && showUpTimer < 0 && state != TRANSPORT_STATE_JUMP_OUT) {
                timeline->gotoFrameAndPause(0);
            }
        }
    }

    if (!node) return;
    eng::Rect body = boundingBox();
    if (speed < 0) {
        // The edge is tested before the step, so the last one may carry the body past it by less
        // than one step. speed itself is kept at the edge.
        if (body.getMinX() > VisibleRect::left().x) node->setPositionX(node->getPositionX() + speed);
    } else if (speed > 0) {
        if (body.getMaxX() < VisibleRect::right().x || finished)
            node->setPositionX(node->getPositionX() + speed);
    }
}

eng::Rect Transport::boundingBox() const {
    return actorBox(node, sizeNode, false);
}

eng::Rect Transport::boundingBoxDoor() const {
    return actorBox(node, doorNode, false);
}
