// Zombies: knock-back steps, the damage falloff, strikes, runners, death clips by weapon and the node's
// return to its pool, the rise out of the road, the health bar after a hit.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "battle/Enemy.h"
#include "battle/Weapon.h"
#include "engine/ui/LoadingBar.h"
#include "world_fixture.h"

namespace worldtest {
namespace {

// Drives one Enemy at a time through hits, strikes, rising, idling and death, and compares
// positions, hit points, timers and pool sizes with worked-out numbers. The zombie() helper builds
// the subject already walking, so a test can strike it at once. Two clocks are in use: z->update()
// advances the zombie's own logic by one frame, while frames() runs the scene, which the death and
// road-crack checks need to see nodes return to the Factory. Clip lengths are read from the
// timeline with readClip(), so the waits follow the animation data rather than fixed frame counts.
class ZombieTest : public WorldFixture {
protected:
    // A walking zombie of type 1 at x facing left (scale 1), 100 hit points.
    Enemy* zombie(float x = 800, float scaleX = 1) {
        Enemy* z = keep(Enemy::create());
        z->type = 1;
        z->hp = z->maxHp = 100;
        z->speed = 2;
        // Equal minimum and maximum leave no spread in the damage, so a strike can be compared
        // with exactly 5.
        z->damageMin = 5;
        z->damageMax = 5;
        z->game = game;
        z->setSprite(place(z->fileName(), x, scaleX));
        // Set directly instead of through appear(): a zombie that is still rising is not ready,
        // and the hit tests need one that reacts at once.
        z->state = ENEMY_STATE_WALK;
        return z;
    }
    // Hit points are given relative to the middle of the bounding box, because the damage falloff
    // is measured from the body's centre.
    static float middle(Enemy* z) { return z->boundingBox().getMidX(); }
};

// Follows one hit frame by frame: the push fades over the first four updates, the zombie then
// stands still until the hit clip runs out, and the clip's last update already takes a walking
// step.
TEST_F(ZombieTest, KnockBackStepsThenStandsUntilTheClipEndsThenWalks) {
    Enemy* z = zombie();
    const float hitClip = readClip(z->timeline, "under_shoot").duration();
    // With an empty clip the loop below would run no update and its checks would pass without
    // testing anything.
    ASSERT_GT(hitClip, 0);
    // A colt shot at the body's centre, coming from the left: pushed right.
    z->underAttack(hit(WEAPON_COLT, 10, -1, 6).get(), middle(z), middle(z) - 200);
    ASSERT_EQ(z->state, ENEMY_STATE_HIT);
    EXPECT_FLOAT_EQ(z->hp, 90);
    std::vector<float> steps;
    const int clipFrames = framesOf(hitClip);
    // Stops one update short of the clip's end, so that the change back to walking can be checked
    // by itself afterwards.
    for (int i = 0; i < clipFrames - 1; ++i) {
        float before = z->node->getPositionX();
        z->update();
        steps.push_back(z->node->getPositionX() - before);
    }
    // The push starts at the record's 6 and loses a quarter of that start, 1.5, per frame: 6 + 4.5
    // + 3 + 1.5 moves the zombie 15 px in all, and later frames add 0.
    const std::vector<float> expected = {6, 4.5f, 3, 1.5f};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_FLOAT_EQ(steps[i], i < expected.size() ? expected[i] : 0.0f) << "frame " << i;
    }
    EXPECT_EQ(z->state, ENEMY_STATE_HIT);
    // The clip's last frame turns it back to walking, and it walks left at once.
    float before = z->node->getPositionX();
    z->update();
    EXPECT_EQ(z->state, ENEMY_STATE_WALK);
    // Speed 2 to the left, with nothing left over from the push to the right.
    EXPECT_FLOAT_EQ(z->node->getPositionX() - before, -2);
    EXPECT_FLOAT_EQ(z->knockBackSpeed, 0);
}

// The last argument of underAttack() is the attacker's x. Here it lies 50 px to the right of the
// body, so the sign turns to -1 and the first step is the full 3 px to the left.
TEST_F(ZombieTest, KnockBackFromTheRightPushesLeft) {
    Enemy* z = zombie();
    z->underAttack(hit(WEAPON_AK, 1, -1, 3).get(), middle(z), middle(z) + 50);
    float before = z->node->getPositionX();
    z->update();
    EXPECT_FLOAT_EQ(z->node->getPositionX() - before, -3);
    EXPECT_EQ(z->knockBackDirection, -1);
}

// One row of the falloff table. The record always carries 40 damage and a knock-back of 6, so 60
// hit points left means full damage and 100 means a miss.
struct FalloffCase {
    const char* what;
    int weapon;
    // -1 stands for a record without splash. What the distance then does depends on the weapon:
    // the colt misses at 30 px, the bazooka and the laser deal full damage at 300 px.
    float area;
    float offset;  // of the hit point from the body's centre
    float hpLeft;
    float knockBack;
};

// Damage and knock-back shrink by the same share. Shotgun, splash 100, hit point 50 px off: half
// of 40 is 20, which leaves 80, and half of 6 is 3. The share must stop at zero: for the katana at
// 120 px with splash 60, an unclamped 1 - 120/60 = -1 would add 40 hit points and turn the push
// around.
TEST_F(ZombieTest, DamageFallsOffWithDistanceFromTheHitPoint) {
    const FalloffCase cases[] = {
        {"colt at the centre: full", WEAPON_COLT, -1, 0, 60, 6},
        {"colt 30 px off: untouched", WEAPON_COLT, -1, 30, 100, 0},
        {"shotgun splash 100, 50 px off: half", WEAPON_SHOTGUN, 100, 50, 80, 3},
        {"shotgun splash 100 at the centre: full", WEAPON_SHOTGUN, 100, 0, 60, 6},
        {"bazooka without splash: full anywhere", WEAPON_BAZOOKA, -1, 300, 60, 6},
        {"laser without splash: full anywhere", WEAPON_LASER, -1, 300, 60, 6},
        {"katana: full", WEAPON_KATANA, 60, 0, 60, 6},
        // Beyond the splash's edge nothing is dealt: no healing, no pull towards the attacker.
        {"katana splash 60, 120 px off: nothing", WEAPON_KATANA, 60, 120, 100, 0},
    };
    for (const FalloffCase& c : cases) {
        // A new zombie per row, since damage and knock-back from the row before would otherwise
        // carry over.
        Enemy* z = zombie();
        z->underAttack(hit(c.weapon, 40, c.area, 6).get(), middle(z) + c.offset, middle(z) - 500);
        EXPECT_NEAR(z->hp, c.hpLeft, 1e-3) << c.what;
        // Catches a negative share of the damage, which would heal the zombie above its maximum.
        EXPECT_LE(z->hp, z->maxHp) << c.what;
        EXPECT_NEAR(z->knockBackSpeed, c.knockBack, 1e-4) << c.what;
    }
}

// Pairs a weapon with the clip its kill must play; several weapons share one clip.
struct DeathCase {
    int weapon;
    const char* clip;
};

// A kill by a record separates the zombie from its node: the Enemy drops its pointer at once,
// while the node plays the death clip and goes back to the Factory when that ends.
TEST_F(ZombieTest, DeathClipByWeaponAndTheNodeBackInItsPoolOneClipLater) {
    const DeathCase cases[] = {{WEAPON_SHOTGUN, "dead_shotgun"},      {WEAPON_LASER, "dead_laser"},
                               {WEAPON_FIRE, "dead_burned"},          {WEAPON_AK, "dead_mace_colt_ak"},
                               {WEAPON_COLT, "dead_mace_colt_ak"},    {WEAPON_MACE, "dead_mace_colt_ak"},
                               {WEAPON_BAZOOKA, "dead_mace_colt_ak"}, {WEAPON_KATANA, "dead_sword"}};
    Factory* factory = Factory::getInstance();
    for (const DeathCase& c : cases) {
        Enemy* z = zombie();
        // Node and timeline are remembered before the hit, because z->node is null afterwards and
        // the checks still have to follow both.
        eng::Node* node = z->node;
        eng::Timeline* timeline = z->timeline;
        const ActorClip clip = readClip(timeline, c.clip);
        // The pool is compared with its size before the kill, so nodes already stored by other
        // zombies do not matter.
        const std::size_t pooled = factory->getStoreSize(z->fileName());
        // 500 damage against 100 hit points kills with any of the weapons, and a knock-back of 0
        // keeps movement out of the test.
        z->underAttack(hit(c.weapon, 500, -1, 0).get(), middle(z), middle(z) - 10);
        EXPECT_EQ(z->state, ENEMY_STATE_DEAD) << c.clip;
        EXPECT_EQ(z->node, nullptr) << c.clip;
        EXPECT_FLOAT_EQ(z->stateTimer, clip.duration()) << c.clip;
        EXPECT_EQ(timeline->getStartFrame(), clip.start) << c.clip;
        EXPECT_EQ(timeline->getEndFrame(), clip.end) << c.clip;
        // A second record handed the dead zombie changes nothing.
        z->underAttack(hit(c.weapon, 500, -1, 0).get(), 0, 0);
        EXPECT_EQ(z->state, ENEMY_STATE_DEAD);
        const int clipFrames = eng::TestDriver::framesFor(clip.duration());
        // Two frames before the clip's end the node must still be out; the four frames after that
        // reach two past the end, where it must be back. The margin absorbs rounding of the clip
        // length to frames.
        frames(clipFrames - 2);
        EXPECT_EQ(factory->getStoreSize(z->fileName()), pooled) << c.clip << ": back too early";
        frames(4);
        EXPECT_EQ(factory->getStoreSize(z->fileName()), pooled + 1) << c.clip;
        EXPECT_FALSE(node->isVisible());
        // Taken for the next case: the pool hands the same node out again.
        EXPECT_EQ(factory->getNode(z->fileName()), node);
        MainGame::adoptChild(node, street, 5);
    }
}

// The blow is not dealt when attack() is called but at half the clip's length, and it arrives as a
// record in game->enemyHits, not as a direct change to a target.
TEST_F(ZombieTest, StrikeLandsHalfWayThroughTheClipAndRepeatsWhileAttacking) {
    Enemy* z = zombie(800, -1);
    z->attack();
    ASSERT_EQ(z->state, ENEMY_STATE_ATTACK);
    const float clip = readClip(z->timeline, "attack").duration();
    const int strikeFrame = framesOf(clip / 2);
    // One update short of the half, so the next single update must be the one that adds the
    // record.
    for (int i = 1; i < strikeFrame; ++i) z->update();
    EXPECT_EQ(game->enemyHits.size(), 0u);
    z->update();
    ASSERT_EQ(game->enemyHits.size(), 1u);
    MBullet* hit = game->enemyHits.at(0);
    EXPECT_EQ(hit->direction, 2);  // facing right
    EXPECT_FLOAT_EQ(hit->damageMin, 5);
    EXPECT_FLOAT_EQ(hit->area, 0);
    EXPECT_EQ(hit->weaponType, 0);
    // The record's rectangle has to start where the zombie's own attack box does, otherwise the
    // blow would land beside the drawn arm.
    const eng::Rect strike = z->boundingBoxAttack();
    EXPECT_FLOAT_EQ(hit->rect.getMinX(), strike.getMinX());
    // The clip ends and the next strike starts by itself.
    game->enemyHits.clear();
    // Long enough for the second strike but not for a third. With a clip of 40 frames and a strike
    // at 20, this runs 62 more updates to frame 82; strikes fall at 60 and 100.
    for (int i = 0; i < framesOf(clip) + strikeFrame + 2; ++i) z->update();
    EXPECT_EQ(z->state, ENEMY_STATE_ATTACK);
    EXPECT_EQ(game->enemyHits.size(), 1u);
}

// Two rules about attack(): with canStrike off it leaves the zombie walking, and once a strike has
// begun, being hit changes the state but does not cancel the blow.
TEST_F(ZombieTest, ARunnerNeverStrikesAndAHitStrikeStillLands) {
    Enemy* runner = zombie();
    runner->canStrike = false;
    runner->attack();
    EXPECT_EQ(runner->state, ENEMY_STATE_WALK);
    EXPECT_LT(runner->attackDelay, 0);

    Enemy* z = zombie(1200);
    z->attack();
    // One point of damage, so the zombie is knocked into the hit state but survives to deliver its
    // strike.
    z->underAttack(hit(WEAPON_COLT, 1, -1, 0).get(), middle(z), middle(z) - 10);
    EXPECT_EQ(z->state, ENEMY_STATE_HIT);
    // Ends at the first record; the bound of 60 updates turns a strike that never comes into a
    // failed check instead of an endless loop.
    for (int i = 0; i < 60 && game->enemyHits.size() == 0; ++i) z->update();
    EXPECT_EQ(game->enemyHits.size(), 1u);
}

// isReady() stays false while the zombie rises and turns true together with the change to walking,
// after exactly the updates that the rise clip lasts.
TEST_F(ZombieTest, RisesOutOfTheRoadThenWalksAndOnlyThenCanBeHit) {
    Enemy* z = zombie();
    z->appear();
    EXPECT_EQ(z->state, ENEMY_STATE_APPEAR);
    EXPECT_FALSE(z->isReady());
    const int rise = framesOf(readClip(z->timeline, "show_up").duration());
    for (int i = 0; i < rise; ++i) z->update();
    EXPECT_EQ(z->state, ENEMY_STATE_WALK);
    EXPECT_TRUE(z->isReady());
    EXPECT_TRUE(z->canAttack());
    // The road crack stands one above the zombie and goes back to its pool after its clip.
    eng::Node* crack = nullptr;
    for (eng::Node* child : street->getChildren()) {
        // The test looks the crack up among the street's children by its draw order.
        if (child != z->node && child->getLocalZOrder() == z->node->getLocalZOrder() + 1) crack = child;
    }
    ASSERT_NE(crack, nullptr);
    EXPECT_FLOAT_EQ(crack->getPositionY(), z->node->getPositionY() - 10);
    // The crack plays on the scene's clock, not the zombie's, so frames() is needed here; two
    // extra frames let it reach the pool.
    frames(eng::TestDriver::framesFor(readClip(timelineOf(crack), "show").duration()) + 2);
    EXPECT_EQ(Factory::getInstance()->getStoreSize("cos/show_up_road.csb"), 1u);
}

// A fixed start frame per zombie could give at most two different values here, so more than two
// among the sixteen samples shows that the start varies between calls.
TEST_F(ZombieTest, WalkClipsStartOnRandomFramesAndIdleHolds) {
    Enemy* a = zombie(700);
    Enemy* b = zombie(900);
    std::set<int> starts;
    for (int i = 0; i < 8; ++i) {
        a->animationMove();
        b->animationMove();
        starts.insert(a->timeline->getCurrentFrame());
        starts.insert(b->timeline->getCurrentFrame());
    }
    EXPECT_GT(starts.size(), 2u);
    a->idle();
    float x = a->node->getPositionX();
    // Idle has no end of its own: after 30 updates the state and the position are unchanged, and
    // only move() sets the zombie walking again.
    for (int i = 0; i < 30; ++i) a->update();
    EXPECT_EQ(a->state, ENEMY_STATE_IDLE);
    EXPECT_FLOAT_EQ(a->node->getPositionX(), x);
    a->move();
    a->update();
    EXPECT_FLOAT_EQ(a->node->getPositionX(), x - 2);
}

// reduceHp() is the way to lose hit points without a weapon record. It enters the same hit and
// death states, but a kill leaves the node with the zombie, whereas underAttack() gives it up.
TEST_F(ZombieTest, ACarHitCountsWithoutKnockBackAndAKillKeepsTheNode) {
    Enemy* z = zombie();
    z->knockBackSpeed = 0;
    z->reduceHp(30);
    EXPECT_EQ(z->state, ENEMY_STATE_HIT);
    EXPECT_FLOAT_EQ(z->hp, 70);
    EXPECT_FLOAT_EQ(z->hpBarTimer, 1);
    // 80 against the remaining 70 kills; the clip is the one that the colt, ak and mace kills use.
    z->reduceHp(80);
    EXPECT_EQ(z->state, ENEMY_STATE_DEAD);
    EXPECT_NE(z->node, nullptr);
    EXPECT_FLOAT_EQ(z->stateTimer, readClip(z->timeline, "dead_mace_colt_ak").duration());
}

// Both ways of losing hit points must keep the bar in step, so the same checks run for each. The
// lambdas capture nothing, which lets them convert to the plain function pointers in the table.
TEST_F(ZombieTest, TheHealthBarShowsWhatIsLeftAfterAHitAndEmptiesAtTheKill) {
    // The two ways a zombie loses hit points: one of the hero's records and a car.
    const std::pair<const char*, void (*)(Enemy*, float)> ways[] = {
        {"record",
         [](Enemy* z, float damage) { z->underAttack(hit(WEAPON_COLT, damage, -1, 0).get(), middle(z), 0); }},
        {"car", [](Enemy* z, float damage) { z->reduceHp(damage); }},
    };
    for (const auto& [what, strike] : ways) {
        Enemy* z = zombie();
        ASSERT_NE(z->hpBar, nullptr) << what;
        strike(z, 30);
        EXPECT_FLOAT_EQ(z->hpBar->getPercent(), 70) << what;
        EXPECT_FLOAT_EQ(z->hpBarTimer, 1) << what;
        // Moved off 1 so that the last check can tell three results apart: 0.5 would mean the kill
        // left the timer alone, 1 that it restarted it, and 0 that it hid the bar.
        z->hpBarTimer = 0.5f;
        // 80 of the remaining 70: the bar must stop at 0 and not go to -10.
        strike(z, 80);
        EXPECT_EQ(z->state, ENEMY_STATE_DEAD) << what;
        EXPECT_FLOAT_EQ(z->hpBar->getPercent(), 0) << what;
        EXPECT_FLOAT_EQ(z->hpBarTimer, 0) << what;
    }
}

// Types outside 1 to 4 share one fallback text, whose leading space is part of the expected value.
TEST(ZombieNames, ByType) {
    const std::pair<int, const char*> names[] = {{1, "Bald Zombies"}, {2, "Bucket Zombies"},
                                                 {3, "Fat Zombies"},  {4, "Teenager Zombies"},
                                                 {0, " No Name"},     {5, " No Name"}};
    for (const auto& [type, name] : names) EXPECT_EQ(Enemy::nameZombie(type), name) << type;
}

}  // namespace
}  // namespace worldtest
