// The hero inside a running battle: his weapons from the saved slot lists, the fire control's touches and
// the shot's record tested in the frame that makes it.
#include <gtest/gtest.h>

#include <vector>

#include "battle/MBullet.h"
#include "tests/support/CombatFixture.h"

namespace {

using testsupport::CombatFixture;

class HeroBattleTest : public CombatFixture {
protected:
    static std::vector<std::string> keys(const eng::Vector<Weapon*>& list) {
        std::vector<std::string> out;
        for (Weapon* weapon : list) out.push_back(weapon->key);
        return out;
    }
};

TEST_F(HeroBattleTest, TheBattleHeroCarriesTheSlotListsAndSkipsUnknownWeapons) {
    startArmed("0,colt,1,null,2,raygun,3,shotgun", "0,mace,1,spoon");
    EXPECT_EQ(keys(hero()->guns), (std::vector<std::string>{"colt", "shotgun"}));
    EXPECT_EQ(keys(hero()->melees), (std::vector<std::string>{"mace"}));
    ASSERT_NE(hero()->weapon, nullptr);
    EXPECT_EQ(hero()->weapon->key, "colt");
    EXPECT_TRUE(hero()->weapon->node->isVisible());
    EXPECT_EQ(hero()->game, game());
}

TEST_F(HeroBattleTest, AColtFiresOnceATouchAndItsRecordHitsInTheFrameItIsMade) {
    startArmed("0,colt", "0,katana");
    Enemy* zombie = placeZombie(1, heroX() + 250);
    ASSERT_NE(zombie, nullptr);
    zombie->hp = zombie->maxHp = 1e6f;
    frames(30);  // risen out of the road
    const float before = zombie->hp;
    pressFire();
    int shot = -1;
    int hurt = -1;
    for (int n = 1; n <= 60; ++n) {
        frames(1);
        if (shot < 0 && plays("sfx/gun_colt_1.mp3") == 1) shot = n;
        if (hurt < 0 && zombie->hp < before) hurt = n;
        // A record is dropped in the frame that hits, so none outlives its frame.
        EXPECT_TRUE(game()->playerHits.empty()) << n;
    }
    EXPECT_GE(shot, 1);
    EXPECT_LE(shot, 4);
    EXPECT_EQ(hurt, shot + 2);
    EXPECT_EQ(plays("sfx/gun_colt_1.mp3"), 1) << "held fire does not repeat a colt";
    releaseFire();
    frames(2);
    pressFire();
    frames(8);
    releaseFire();
    EXPECT_EQ(plays("sfx/gun_colt_1.mp3"), 2);
}

}  // namespace
