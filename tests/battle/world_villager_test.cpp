// The villager: the walk and rest schedule, healing at rest, hits, the safe line, death.
#include <gtest/gtest.h>

#include "battle/Villager.h"
#include "core/VisibleRect.h"
#include "world_fixture.h"

namespace worldtest {
namespace {

// Drives one villager by calling update() in a loop and looks at her state, position and hit
// points. villager() builds her at rest with a list of durations in seconds, which she uses in
// turn for walking and resting; run() records the state after each update and runs() squeezes that
// record into lengths. Hits come in through underAttack() with records of fixed damage. Several
// timers work side by side in her, for the schedule, the hurt clip and the healing delay, so tests
// set or read the one they are about.
class VillagerTest : public WorldFixture {
protected:
    Villager* villager(std::vector<float> durations, float x = 400) {
        Villager* v = keep(Villager::create());
        v->hp = v->maxHp = 100;
        v->speed = 2;
        v->durations = std::move(durations);
        v->durationIndex = 0;
        v->setSprite(place(Villager::fileName(), x, 1, 4));
        v->idel();
        return v;
    }
    // A zombie's strike of fixed damage.
    static eng::RefPtr<MBullet> strike(float damage) { return hit(0, damage, 0, 0); }
    // The villager's state after each of n updates.
    static std::vector<VillagerState> run(Villager* v, int n) {
        std::vector<VillagerState> states;
        for (int i = 0; i < n; ++i) {
            v->update();
            states.push_back(v->state);
        }
        return states;
    }
    // Lengths of the runs of equal states.
    static std::vector<std::pair<VillagerState, int>> runs(const std::vector<VillagerState>& states) {
        std::vector<std::pair<VillagerState, int>> out;
        for (VillagerState s : states) {
            // A new run is opened with length 0 and counted on the next line, so the first state
            // of a run and the later ones take the same path: walk, walk, idle becomes (walk, 2),
            // (idle, 1).
            if (out.empty() || out.back().first != s) out.push_back({s, 0});
            ++out.back().second;
        }
        return out;
    }
};

TEST_F(VillagerTest, WalksAndRestsOnTheCyclingSchedule) {
    Villager* v = villager({3, 2});
    EXPECT_FLOAT_EQ(v->node->getScaleX(), -1);
    const float x = v->node->getPositionX();
    // Three full stretches and half of the second rest, which is why the length of the fourth run
    // is not checked.
    const auto cycle = runs(run(v, 181 + 120 + 180 + 60));
    ASSERT_GE(cycle.size(), 4u);
    EXPECT_EQ(cycle[0].first, VILLAGER_STATE_WALK);
    EXPECT_NEAR(cycle[0].second, 181, 1);
    EXPECT_EQ(cycle[1].first, VILLAGER_STATE_IDLE);
    EXPECT_NEAR(cycle[1].second, 120, 1);
    EXPECT_EQ(cycle[2].first, VILLAGER_STATE_WALK);
    EXPECT_NEAR(cycle[2].second, 180, 1);
    EXPECT_EQ(cycle[3].first, VILLAGER_STATE_IDLE);
    // She walked right, two pixels a walking frame.
    EXPECT_FLOAT_EQ(v->node->getPositionX() - x, 2.0f * (cycle[0].second + cycle[2].second));
    // Four steps of the list (3, 2): the index went 1, 0, 1, 0.
    EXPECT_EQ(v->durationIndex, 0);
}

TEST_F(VillagerTest, HealsAtRestAfterASecondWithoutHitsAndNeverAboveHerMaximum) {
    Villager* v = villager({1000});
    v->scheduleTimer = 1e6f;  // resting for good
    v->hp = 50;
    int frames = 0;
    // The limit just above 50 catches the first healing step, and the cap of 200 frames ends the
    // loop if no healing comes.
    while (v->hp < 50.0001f && frames < 200) {
        v->update();
        ++frames;
    }
    EXPECT_NEAR(frames, 61, 1);
    // One step is 0.07 a frame. The 50 points to her maximum therefore take 50 / 0.07 = 714.3, so
    // about 715 frames, once the delay of one second is over.
    EXPECT_NEAR(v->hp, 50.07f, 1e-4);
    while (v->hp < 100 && frames < 2000) {
        v->update();
        ++frames;
    }
    EXPECT_NEAR(frames - 61, 715, 2);
    for (int i = 0; i < 30; ++i) v->update();
    EXPECT_FLOAT_EQ(v->hp, 100);

    // A hit of 0 damage restarts the delay.
    v->hp = 80;
    v->underAttack(strike(0).get());
    EXPECT_FLOAT_EQ(v->regenDelay, 1);
    // One frame less than the second of delay, so the 80 must still be untouched.
    for (int i = 0; i < 59; ++i) v->update();
    EXPECT_FLOAT_EQ(v->hp, 80);
}

TEST_F(VillagerTest, AHitStopsHerWalkForTheHurtClipWhileTheScheduleCounts) {
    Villager* v = villager({3, 2});
    run(v, 30);
    ASSERT_EQ(v->state, VILLAGER_STATE_WALK);
    const float timer = v->scheduleTimer;
    v->underAttack(strike(10).get());
    EXPECT_FLOAT_EQ(v->hp, 90);
    const int hurt = framesOf(readClip(v->timeline, "under_attack").duration());
    const float x = v->node->getPositionX();
    run(v, hurt - 1);
    EXPECT_FLOAT_EQ(v->node->getPositionX(), x);
    // One frame of slack is allowed: the schedule must have lost at least hurt - 2 frames while
    // she stood still.
    EXPECT_LT(v->scheduleTimer, timer - (hurt - 2) / 60.0f);
    run(v, 2);
    EXPECT_GT(v->node->getPositionX(), x);
}

TEST_F(VillagerTest, ANegativeDrawDoesNotHeal) {
    Villager* v = villager({3});
    v->hp = 40;
    // Plain subtraction would give 40 + 25 = 65; a negative damage must count as none.
    v->underAttack(strike(-25).get());
    EXPECT_FLOAT_EQ(v->hp, 40);
    v->hp = 100;
    v->underAttack(strike(-25).get());
    EXPECT_FLOAT_EQ(v->hp, 100);
}

TEST_F(VillagerTest, SafeBeyondAQuarterScreenFromTheEndSheWalksOnFasterAndUnscheduled) {
    const float line = street->getContentSize().width - VisibleRect::getVisibleWidth() * 0.25f;
    Villager* v = villager({3, 2}, line);
    // With so much rest left the schedule cannot make her walk, so the walk seen below is caused
    // by the line. Exactly on the line she is not safe yet; she has to be beyond it.
    v->scheduleTimer = 100;
    v->update();
    EXPECT_FALSE(v->safe);
    EXPECT_EQ(v->state, VILLAGER_STATE_IDLE);
    v->node->setPositionX(line + 1);
    v->update();
    EXPECT_TRUE(v->safe);
    EXPECT_EQ(v->state, VILLAGER_STATE_WALK);
    // She becomes safe and takes her first step in the same update, at 3 pixels instead of her
    // usual 2. With the 100 updates below that makes 101 steps, 303 pixels.
    EXPECT_FLOAT_EQ(v->node->getPositionX(), line + 1 + 3);
    const float timer = v->scheduleTimer;
    run(v, 100);
    EXPECT_FLOAT_EQ(v->scheduleTimer, timer);
    EXPECT_EQ(v->state, VILLAGER_STATE_WALK);
    EXPECT_FLOAT_EQ(v->node->getPositionX(), line + 1 + 3 * 101);
}

TEST_F(VillagerTest, HitJustBeforeTheSafeLineSheStillWalksOnOnceTheClipEnds) {
    const float line = street->getContentSize().width - VisibleRect::getVisibleWidth() * 0.25f;
    Villager* v = villager({3, 2}, line - 1);
    run(v, 1);
    v->underAttack(strike(5).get());
    // She is carried over the line while the hurt clip still holds her. Crossing must not get lost
    // in that time, so after 60 updates she has to be safe and moving.
    v->node->setPositionX(line + 10);
    run(v, 60);
    EXPECT_TRUE(v->safe);
    EXPECT_GT(v->node->getPositionX(), line + 10);
}

TEST_F(VillagerTest, AFatalHitHidesHerBarAndEndsHerUpdates) {
    Villager* v = villager({3});
    run(v, 10);
    v->underAttack(strike(150).get());
    EXPECT_LE(v->hp, 0);
    EXPECT_FALSE(v->hpBone->isVisible());
    // The dead clip runs on the same timer as the hurt clip.
    EXPECT_FLOAT_EQ(v->hurtTimer, readClip(v->timeline, "dead").duration());
    const float x = v->node->getPositionX();
    run(v, 100);
    EXPECT_FLOAT_EQ(v->node->getPositionX(), x);
    v->underAttack(strike(5).get());
    EXPECT_LE(v->hp, 0);
}

TEST_F(VillagerTest, AnEmptyScheduleKeepsHerWalking) {
    Villager* v = villager({});
    // 300 frames at 2 pixels take her from 400 to about 1000, far short of the safe line, so it is
    // the empty list that keeps her walking and not safety.
    const auto states = run(v, 300);
    EXPECT_EQ(runs(states).size(), 1u);
    EXPECT_EQ(states.back(), VILLAGER_STATE_WALK);
}

}  // namespace
}  // namespace worldtest
