// The hero's hits reaching zombies through the battle's frame: held and single-shot guns, the shot's
// timing, kills, coins and counts by type, bullets and casings, the melee blow's timing, knock-back, every
// weapon kind, and a gun without bullets.
#include <string>
#include <vector>

#include "core/Factory.h"
#include "tests/support/CombatFixture.h"

namespace {

using testsupport::CombatFixture;

class CombatShootingTest : public CombatFixture {
protected:
    void startWith(const std::string& guns, const std::string& melees = "0,katana") {
        startArmed(guns, melees);
    }
    // Frames until the zombie's hit points drop (the frame count from now, 1 = the next frame), or -1.
    int framesUntilHurt(Enemy* zombie, int limit) {
        const float before = zombie->hp;
        for (int n = 1; n <= limit; ++n) {
            frames(1);
            if (zombie->hp < before) return n;
        }
        return -1;
    }
};

TEST_F(CombatShootingTest, HeldAkFireKillsZombiesAndCountsThem) {
    startWith("0,ak");
    const int coins = hud()->coins;
    const int bullets = hud()->bullets;
    placeZombie(1, heroX() + 200);
    placeZombie(2, heroX() + 260);
    placeZombie(1, heroX() + 320);
    frames(20);  // risen out of the road
    pressFire();
    for (int n = 0; n < 900 && !game()->zombies.empty(); ++n) frames(1);
    releaseFire();
    frames(8);

    EXPECT_TRUE(game()->zombies.empty());
    EXPECT_EQ(hud()->killCount, 3);
    EXPECT_EQ(hud()->hitKills, 3);
    EXPECT_EQ(hud()->meleeKills, 0);
    EXPECT_EQ(hud()->killsByType[1], 2);
    EXPECT_EQ(hud()->killsByType[2], 1);
    EXPECT_EQ(hud()->coins, coins + 10 + 20 + 10);
    const int shots = plays("sfx/gun_ak_1.mp3");
    EXPECT_GT(shots, 3) << "the AK repeats while fire is held";
    EXPECT_EQ(bullets - hud()->bullets, shots) << "one bullet a shot";
    // Every shot threw a casing; they have all landed and gone back to their pool by now.
    frames(120);
    EXPECT_GE(Factory::getInstance()->getStoreSize("cos/bullet_down_ak.csb"), 1u);
}

// The colt fires once a touch: the request, the shot at the next attack phase (within four frames) and
// its record two frames later, which hits in that frame; one bullet and one casing.
TEST_F(CombatShootingTest, ColtFiresOnceATouchWithTheRecordTiming) {
    startWith("0,colt");
    Enemy* zombie = placeZombie(1, heroX() + 250);
    ASSERT_NE(zombie, nullptr);
    frames(20);
    const int bullets = hud()->bullets;
    pressFire();
    const int hitFrame = framesUntilHurt(zombie, 20);
    EXPECT_GE(hitFrame, 3);
    EXPECT_LE(hitFrame, 6);
    EXPECT_EQ(hud()->bullets, bullets - 1) << "the bullet is paid in the record's frame";
    frames(60);  // still held
    EXPECT_EQ(hud()->bullets, bullets - 1);
    EXPECT_EQ(plays("sfx/gun_colt_1.mp3"), 1);
    frames(60);
    EXPECT_EQ(Factory::getInstance()->getStoreSize("cos/bullet_down_colt.csb"), 1u)
        << "one casing, given back";

    releaseFire();
    frames(2);
    pressFire();
    frames(10);
    releaseFire();
    EXPECT_EQ(hud()->bullets, bullets - 2);
    EXPECT_EQ(plays("sfx/gun_colt_1.mp3"), 2);
}

// The colt's push-back of 6 moves a zombie hit head-on by 6, 4.5, 3 and 1.5 pixels in the next frames.
TEST_F(CombatShootingTest, KnockBackStepsDownByOneAndAHalf) {
    startWith("0,colt");
    Enemy* zombie = placeZombie(1, heroX() + 250);
    ASSERT_NE(zombie, nullptr);
    frames(20);
    pressFire();
    ASSERT_GT(framesUntilHurt(zombie, 20), 0);
    releaseFire();
    std::vector<float> steps;
    float x = zombie->node->getPositionX();
    for (int n = 0; n < 5; ++n) {
        frames(1);
        steps.push_back(zombie->node->getPositionX() - x);
        x = zombie->node->getPositionX();
    }
    EXPECT_EQ(steps, (std::vector<float>{6, 4.5f, 3, 1.5f, 0})) << "away from the hero, to the right";
}

// With the 30-frame blow clip the record comes six frames after the attack phase that starts the blow:
// 6 to 9 frames after the touch.
TEST_F(CombatShootingTest, MeleeBlowLandsSixToNineFramesAfterTheTouch) {
    startWith("0,colt", "0,katana");
    Enemy* zombie = placeZombie(1, heroX() + 60);
    ASSERT_NE(zombie, nullptr);
    zombie->hp = zombie->maxHp = 1000;
    frames(20);
    const int bullets = hud()->bullets;
    tapBeat();
    const int hitFrame = framesUntilHurt(zombie, 20);
    // Frame 1 dispatches the touch; the blow lands 6 to 9 frames after it.
    EXPECT_GE(hitFrame - 1, 6);
    EXPECT_LE(hitFrame - 1, 9);
    EXPECT_EQ(hud()->bullets, bullets) << "a blow costs no bullet";
    frames(30);
    ASSERT_NE(hero()->weapon, nullptr);
    EXPECT_TRUE(Weapon::isGun(hero()->weapon->type)) << "the gun is back after the clip";
}

TEST_F(CombatShootingTest, MeleeKillsCountAsMeleeKills) {
    startWith("0,colt", "0,katana");
    Enemy* zombie = placeZombie(1, heroX() + 60);
    ASSERT_NE(zombie, nullptr);
    zombie->hp = 1;
    frames(20);
    tapBeat();
    frames(20);
    EXPECT_EQ(hud()->hitKills, 1);
    EXPECT_EQ(hud()->meleeKills, 1);
    EXPECT_EQ(hud()->killCount, 1);
}

struct WeaponCase {
    const char* guns;
    const char* melees;
    bool melee;
    float distance;
};

class CombatEveryWeaponTest : public CombatShootingTest, public ::testing::WithParamInterface<WeaponCase> {};

TEST_P(CombatEveryWeaponTest, FiresAndHits) {
    const WeaponCase& c = GetParam();
    startWith(c.guns, c.melees);
    Enemy* zombie = placeZombie(1, heroX() + c.distance);
    ASSERT_NE(zombie, nullptr);
    zombie->hp = zombie->maxHp = 10000;
    frames(20);
    if (c.melee) {
        tapBeat();
    } else {
        pressFire();
    }
    EXPECT_GT(framesUntilHurt(zombie, 40), 0) << c.guns << " / " << c.melees;
    releaseFire();
}

INSTANTIATE_TEST_SUITE_P(AllKinds, CombatEveryWeaponTest,
                         ::testing::Values(WeaponCase{"0,colt", "0,katana", false, 200},
                                           WeaponCase{"0,shotgun", "0,katana", false, 150},
                                           WeaponCase{"0,ak", "0,katana", false, 200},
                                           WeaponCase{"0,bazooka", "0,katana", false, 250},
                                           WeaponCase{"0,laser", "0,katana", false, 200},
                                           WeaponCase{"0,fire", "0,katana", false, 150},
                                           WeaponCase{"0,colt", "0,katana", true, 60},
                                           WeaponCase{"0,colt", "0,mace", true, 60}));

// Without enough bullets a touch only plays the empty-gun sound: no shot, no record, no casing.
TEST_F(CombatShootingTest, GunWithoutBulletsOnlyClicks) {
    startWith("0,colt");
    Enemy* zombie = placeZombie(1, heroX() + 250);
    ASSERT_NE(zombie, nullptr);
    frames(20);
    hud()->setNumberBullet(0);
    pressFire();
    frames(20);
    releaseFire();
    EXPECT_EQ(plays("sfx/out_of_ammo_2.mp3"), 1);
    EXPECT_EQ(plays("sfx/gun_colt_1.mp3"), 0);
    EXPECT_EQ(zombie->hp, 30);
    EXPECT_EQ(hud()->bullets, 0);
    EXPECT_EQ(Factory::getInstance()->getStoreSize("cos/bullet_down_colt.csb"), 0u);
}

// A held AK whose stock runs out stops firing and never takes the stock below zero.
TEST_F(CombatShootingTest, HeldFireStopsAtAnEmptyStock) {
    startWith("0,ak");
    hud()->setNumberBullet(3);
    pressFire();
    frames(120);
    EXPECT_EQ(hud()->bullets, 0);
    EXPECT_EQ(plays("sfx/gun_ak_1.mp3"), 3);
    releaseFire();
}

}  // namespace
