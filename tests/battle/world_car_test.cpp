// The car: acceleration, braking, coasting, fuel, the start delay, the grace time with an empty tank, the
// screen's edges.
#include <gtest/gtest.h>

#include "battle/Transport.h"
#include "core/VisibleRect.h"
#include "world_fixture.h"

namespace worldtest {
namespace {

// Drives a parked car frame by frame and compares its speed, fuel, position and state with the
// expected figures. A car goes from its show-up to a parked state with the engine off;
// resetDelayTransform starts the engine and a delay, and only after that delay do requests move
// it. The helpers follow this order: car(), then getIn(), then drive(), which repeats one request
// before each update and records the speed after it.
class CarTest : public WorldFixture {
protected:
    // A parked car with the fuel at x, its show-up over.
    Transport* car(float fuel = 500, float x = 300) {
        Transport* c = keep(Transport::create());
        c->kind = "car";
        c->fuel = c->maxFuel = fuel;
        c->setSprite(place(Transport::fileName(), x, 1, 9));
        EXPECT_EQ(c->state, TRANSPORT_STATE_SHOW_UP);
        // The cap turns a show-up that never ends into a failed expectation below instead of an
        // endless loop.
        for (int i = 0; i < 60 && c->state == TRANSPORT_STATE_SHOW_UP; ++i) c->update();
        EXPECT_EQ(c->state, TRANSPORT_STATE_JUMP_OUT);
        EXPECT_FALSE(c->engineOn);
        return c;
    }
    // Gets in and waits out the start delay.
    static void getIn(Transport* c) {
        c->resetDelayTransform();
        for (int i = 0; i < 200 && c->startDelay > 0; ++i) c->update();
    }
    // The speeds after each of n frames with the same request.
    static std::vector<float> drive(Transport* c, int n, int direction) {
        std::vector<float> speeds;
        for (int i = 0; i < n; ++i) {
            if (direction > 0) c->runRight();
            if (direction < 0) c->runLeft();
            // Letting go is a request as well: without this line the last requested speed would
            // stay in force.
            if (direction == 0) c->requestedSpeed = 0;
            c->update();
            speeds.push_back(c->speed);
        }
        return speeds;
    }
};

TEST_F(CarTest, NothingMovesDuringTheStartDelay) {
    Transport* c = car();
    c->resetDelayTransform();
    EXPECT_EQ(c->state, TRANSPORT_STATE_START);
    EXPECT_TRUE(c->engineOn);
    EXPECT_FLOAT_EQ(c->outOfFuelTimer, 1.5f);
    // The delay is one and a half times the start clip, so a clip of 1 s would hold the car for
    // 1.5 s.
    const float delay = readClip(c->timeline, "start").duration() * 1.5f;
    EXPECT_FLOAT_EQ(c->startDelay, delay);
    const float x = c->node->getPositionX();
    const float fuel = c->fuel;
    // Forward is held through the whole delay, yet neither speed, position nor fuel may change.
    const std::vector<float> speeds = drive(c, framesOf(delay), 1);
    EXPECT_EQ(speeds, std::vector<float>(speeds.size(), 0.0f));
    EXPECT_FLOAT_EQ(c->node->getPositionX(), x);
    EXPECT_FLOAT_EQ(c->fuel, fuel);
    // The first frame after the delay gains the first half pixel, which shows that the delay is
    // not a frame too long.
    drive(c, 1, 1);
    EXPECT_FLOAT_EQ(c->speed, 0.5f);
}

TEST_F(CarTest, ForwardAcceleratesByHalfAPixelUpToTenBurningOneAFrame) {
    Transport* c = car(500);
    getIn(c);
    const float x = c->node->getPositionX();
    const std::vector<float> speeds = drive(c, 25, 1);
    // The speed is 0.5 after the first frame, 10 after the twentieth (i = 19), and holds there for
    // the last five.
    for (int i = 0; i < 25; ++i) EXPECT_FLOAT_EQ(speeds[i], i < 20 ? 0.5f * (i + 1) : 10.0f) << i;
    EXPECT_FLOAT_EQ(c->fuel, 475);
    EXPECT_EQ(c->state, TRANSPORT_STATE_RUN_FORWARD);
    EXPECT_TRUE(c->timeline->isLoop());
    // Each frame moves the car by its new speed: 105 pixels over the 20 accelerating frames and 50
    // over the other five, 155 in all.
    float travelled = 0;
    for (float s : speeds) travelled += s;
    EXPECT_FLOAT_EQ(c->node->getPositionX(), x + travelled);
}

TEST_F(CarTest, BackwardBrakesThenReverses) {
    Transport* c = car(500, 200);
    getIn(c);
    drive(c, 20, 1);
    ASSERT_FLOAT_EQ(c->speed, 10);
    const std::vector<float> braking = drive(c, 20, -1);
    for (int i = 0; i < 20; ++i) EXPECT_FLOAT_EQ(braking[i], 10 - 0.5f * (i + 1)) << i;
    // The twentieth braking frame brings the speed to exactly 0, and the state is still braking;
    // reversing begins with the next request.
    EXPECT_EQ(c->state, TRANSPORT_STATE_STOP_FORWARD);
    const std::vector<float> reversing = drive(c, 30, -1);
    EXPECT_NEAR(reversing[0], -0.35f, 1e-5);
    EXPECT_EQ(c->state, TRANSPORT_STATE_RUN_BACK);
    // At 0.35 a frame, -8 is reached after 23 frames, so 30 are enough to see the limit hold.
    EXPECT_FLOAT_EQ(reversing.back(), -8);
    // From a backward roll, forward brakes by a whole pixel a frame.
    drive(c, 1, 1);
    EXPECT_FLOAT_EQ(c->speed, -7);
}

TEST_F(CarTest, ReleasedItCoastsToAStopAndTheClipRestsOnFrameZero) {
    Transport* c = car(500);
    getIn(c);
    drive(c, 20, 1);
    const float fuel = c->fuel;
    const std::vector<float> coasting = drive(c, 45, 0);
    int slowing = 0;
    while (slowing < 45 && coasting[slowing] > 0) ++slowing;
    EXPECT_NEAR(slowing, 40, 1);  // 10 down to 2 by 0.2 (single precision may take one more), then 0
    EXPECT_EQ(c->state, TRANSPORT_STATE_SLOW_FORWARD);
    EXPECT_FLOAT_EQ(c->speed, 0);
    EXPECT_FALSE(c->timeline->isPlaying());
    EXPECT_EQ(c->timeline->getCurrentFrame(), 0);
    // Coasting burns 0.2 a frame, also in the frames after the car has come to rest: 45 frames
    // take 9.
    EXPECT_NEAR(c->fuel, fuel - 45 * 0.2f, 1e-3);
}

TEST_F(CarTest, AnEmptyTankStopsTheRequestAndRunsTheGraceTime) {
    Transport* c = car(3);
    getIn(c);
    // Three units last three frames. The tank is then empty, but the grace time has not begun to
    // run.
    drive(c, 3, 1);
    EXPECT_FLOAT_EQ(c->fuel, 0);
    EXPECT_FLOAT_EQ(c->outOfFuelTimer, 1.5f);
    int frames = 0;
    while (c->outOfFuelTimer > 0 && frames < 200) {
        // Asking again in each frame shows that an empty tank refuses the request instead of just
        // ignoring the first one.
        c->runRight();
        EXPECT_FLOAT_EQ(c->requestedSpeed, 0);
        c->update();
        ++frames;
    }
    EXPECT_EQ(frames, framesOf(1.5f));
    // 1.5 s are 90 frames of 1/60 s; the range leaves room for the rounding of repeated
    // subtraction.
    EXPECT_NEAR(frames, 91, 1);
    EXPECT_FLOAT_EQ(c->speed, 0);
    c->animationJumpOut();
    EXPECT_EQ(c->state, TRANSPORT_STATE_JUMP_OUT);
    EXPECT_FALSE(c->engineOn);
    // Parked, it burns nothing.
    c->fuel = 10;
    // No request with the engine running would cost 0.2 a frame, so unchanged fuel shows that the
    // engine is off.
    drive(c, 10, 0);
    EXPECT_FLOAT_EQ(c->fuel, 10);
}

TEST_F(CarTest, StaysOnScreenUnlessFinished) {
    // 64 pixels from the edge is as far as the car may go, so ten frames of forward leave it in
    // place.
    Transport* c = car(500, VisibleRect::right().x - 64);
    getIn(c);
    const float x = c->node->getPositionX();
    drive(c, 10, 1);
    EXPECT_FLOAT_EQ(c->node->getPositionX(), x);
    // From here on the edge no longer holds the car, and a single frame takes it past its former
    // limit.
    c->moveFinish();
    drive(c, 1, 1);
    EXPECT_GT(c->node->getPositionX(), x);

    Transport* left = car(500, VisibleRect::left().x + 64);
    getIn(left);
    drive(left, 10, -1);
    EXPECT_FLOAT_EQ(left->node->getPositionX(), VisibleRect::left().x + 64);
}

TEST_F(CarTest, SlowBackPlaysOncePerPhase) {
    Transport* c = car(500, 800);
    getIn(c);
    // Starting at 800 leaves room to gather backward speed without meeting the left edge.
    drive(c, 40, -1);
    ASSERT_LT(c->speed, -2);
    drive(c, 1, 0);
    EXPECT_EQ(c->state, TRANSPORT_STATE_SLOW_BACK);
    const int start = c->timeline->getStartFrame();
    const int shown = c->timeline->getCurrentFrame();
    frames(1);
    drive(c, 1, 0);
    // The second release falls in the same phase. Starting the clip anew each frame would keep it
    // at its beginning.
    EXPECT_EQ(c->timeline->getStartFrame(), start);
    EXPECT_GE(c->timeline->getCurrentFrame(), shown);
}

}  // namespace
}  // namespace worldtest
