// The HUD: its clocks in played frames, the people countdowns, the kill goals and its counters.
#include <gtest/gtest.h>

#include <string>

#include "battle/Hud.h"
#include "battle/MainGame.h"
#include "core/VisibleRect.h"
#include "engine/ui/Text.h"
#include "stage_fixture.h"

namespace {

class HudTest : public stagetest::StageFixture {
protected:
    Hud* hud() const { return battle->hud; }
};

// A 90 s goal shows 01:30 and, after the first clock step (four played frames), 01:29: the shown value is
// truncated.
TEST_F(HudTest, StayAliveClockStepsEveryFourthPlayedFrame) {
    openBattle(2);  // live_in_xx_second 90, with a start: play runs at once
    ASSERT_NE(hud()->timeText, nullptr);
    EXPECT_EQ(hud()->timeText->getString(), "01:30");
    driver.step(3);
    EXPECT_EQ(hud()->timeText->getString(), "01:30");
    EXPECT_FLOAT_EQ(hud()->elapsedTime, 0);
    driver.step();
    EXPECT_EQ(hud()->timeText->getString(), "01:29");
    EXPECT_FLOAT_EQ(hud()->stayAliveLeft, 90.0f - 1.0f / 15.0f);
    EXPECT_FLOAT_EQ(hud()->elapsedTime, 1.0f / 15.0f);
    driver.step(4 * 14);
    EXPECT_EQ(hud()->timeText->getString(), "01:29");
    driver.step(4);
    EXPECT_EQ(hud()->timeText->getString(), "01:28");
}

// Two people houses count down from their seconds; the first people house of the level completes icon 0
// whatever the order; a person whose time runs out uncompleted is lost. A house without its icon number
// keeps its place in the row.
TEST_F(HudTest, PeopleCountdowns) {
    writeStreet(50, 100, 1000, "",
                "<objectgroup name=\"houses\">\n"
                " <object name=\"1\" type=\"0,coin,n,10\" x=\"1500\"/>\n"
                " <object name=\"1\" type=\"0,people,n,30,1\" x=\"2000\"/>\n"
                " <object name=\"2\" type=\"0,people,n,1\" x=\"3000\"/>\n"
                "</objectgroup>\n");
    openBattle(50);
    ASSERT_EQ(hud()->peopleIcons.size(), 2u);
    ASSERT_EQ(hud()->peopleTimers.size(), 2u);
    eng::Node* first = hud()->peopleIcons.at(0);
    eng::Node* second = hud()->peopleIcons.at(1);
    EXPECT_EQ(textAt(first, "time"), "30");
    EXPECT_EQ(textAt(second, "time"), "1");
    EXPECT_FALSE(hud()->isSavedAllPeople());
    EXPECT_FALSE(hud()->isHavePeopleDead());

    driver.step(4);
    EXPECT_EQ(textAt(first, "time"), "29");
    hud()->completeSavePeople(1);
    EXPECT_FALSE(hud()->isSavedAllPeople());
    EXPECT_FALSE(second->getChildByName("time")->isVisible());
    EXPECT_TRUE(second->getChildByName("complete")->isVisible());
    float secondLeft = hud()->peopleTimers[1];
    driver.step(8);
    EXPECT_FLOAT_EQ(hud()->peopleTimers[1], secondLeft);  // a completed person's time stands
    hud()->completeSavePeople(0);
    EXPECT_TRUE(hud()->isSavedAllPeople());
    hud()->completeSavePeople(7);  // no such icon: nothing

    hud()->peopleTimers[0] = 0;
    EXPECT_FALSE(hud()->isHavePeopleDead());  // completed
}

TEST_F(HudTest, PersonLostWhenTheTimeRunsOut) {
    writeStreet(51, 100, 1000, "",
                "<objectgroup name=\"houses\"><object name=\"1\" type=\"0,people,n,1,1\" "
                "x=\"3000\"/></objectgroup>\n");
    openBattle(51);
    int steps = 0;
    while (!hud()->isHavePeopleDead() && steps < 100) {
        driver.step(4);
        ++steps;
    }
    // 1 s in steps of 1/15 s, counted in single precision as the HUD counts: 15 steps leave a trace above 0.
    int expected = 0;
    for (float left = 1; left > 0; left -= 1.0f / 15.0f) ++expected;
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(expected, 16);
    EXPECT_EQ(textAt(hud()->peopleIcons.at(0), "time"), "0");
}

// A people house whose designer file the pack lacks is not on the street, and its person leaves the HUD
// with it: the next people house completes its own icon, and saving it saves everyone left.
TEST_F(HudTest, PeopleHouseLeftOffTheStreetLeavesTheRow) {
    writeStreet(53, 100, 1000, "",
                "<objectgroup name=\"houses\">\n"
                " <object name=\"9\" type=\"0,people,n,30,1\" x=\"1500\"/>\n"
                " <object name=\"1\" type=\"0,people,n,45,2\" x=\"2000\"/>\n"
                " <object name=\"9\" type=\"0,coin,n,10\" x=\"2500\"/>\n"
                " <object name=\"2\" type=\"0,people,n,60,1\" x=\"3000\"/>\n"
                "</objectgroup>\n");
    openBattle(53);
    ASSERT_EQ(game()->houses.size(), 2u);
    ASSERT_EQ(hud()->peopleIcons.size(), 2u);
    ASSERT_EQ(hud()->peopleTimers.size(), 2u);
    EXPECT_FLOAT_EQ(hud()->peopleTimers[0], 45);
    EXPECT_EQ(textAt(hud()->peopleIcons.at(0), "time"), "45");
    EXPECT_EQ(textAt(hud()->peopleIcons.at(1), "time"), "60");
    game()->matchEatItem(game()->houses.at(0));
    EXPECT_TRUE(hud()->peopleIcons.at(0)->getChildByName("complete")->isVisible());
    EXPECT_FALSE(hud()->isSavedAllPeople());
    game()->matchEatItem(game()->houses.at(1));
    EXPECT_TRUE(hud()->isSavedAllPeople());
    hud()->dropPeople(5);  // no such icon: nothing
    EXPECT_EQ(hud()->peopleIcons.size(), 2u);
}

// Goal icons in a row from the top-left corner: the clock, the people, the kill goals by type, then all.
TEST_F(HudTest, KillGoalsAndTheIconRow) {
    writeStreet(52, 100, 1000,
                "<property name=\"live_in_xx_second\" value=\"30\"/>\n"
                "<property name=\"kill_zombie_2\" value=\"5\"/>\n"
                "<property name=\"kill_zombie_3\" value=\"0\"/>\n",
                "");
    openBattle(52);  // the street's kill goal is 999 in all
    ASSERT_EQ(hud()->typeIcons.size(), 1u);
    eng::Node* type2 = hud()->typeIcons.at(2);
    ASSERT_NE(hud()->allZombiesIcon, nullptr);
    EXPECT_EQ(textAt(type2, "number"), "0/5");
    EXPECT_EQ(textAt(hud()->allZombiesIcon, "number"), "0/999");
    eng::Vec2 corner = VisibleRect::leftTop() + eng::Vec2(50, -180);
    EXPECT_EQ(hud()->timeText->getParent()->getPosition(), corner);
    EXPECT_EQ(type2->getPosition(), corner + eng::Vec2(100, 0));
    EXPECT_EQ(hud()->allZombiesIcon->getPosition(), corner + eng::Vec2(200, 0));

    hud()->killTarget = 10;
    hud()->plusEnemyType(2, 4);
    hud()->plusEnemy(10);
    EXPECT_EQ(textAt(type2, "number"), "4/5");
    EXPECT_FALSE(hud()->isCompleteKillEnemy());
    hud()->plusEnemyType(2, 1);
    EXPECT_TRUE(hud()->isCompleteKillEnemy());
    hud()->plusEnemyType(2, 0);
    hud()->plusEnemyType(2, -3);
    EXPECT_EQ(hud()->killsByType.at(2), 5);
}

TEST_F(HudTest, CountersWithoutLimitsAndCoinsOnlyUp) {
    openBattle(2);
    int coins = hud()->coins;
    hud()->plusCoin(0);
    hud()->plusCoin(-5);
    EXPECT_EQ(hud()->coins, coins);
    hud()->plusCoin(7);
    EXPECT_EQ(hud()->coins, coins + 7);
    hud()->setNumberBullet(3);
    hud()->reduceBullet(5);
    EXPECT_EQ(hud()->bullets, -2);
    EXPECT_EQ(hud()->bulletText->getString(), "-2");
    hud()->addOtherOption("key_gold", 2);
    hud()->addOtherOption("key_gold", 3);
    EXPECT_EQ(hud()->items.at("key_gold"), 5);
    hud()->setOtherOption("key_gold", 1);
    EXPECT_EQ(hud()->items.at("key_gold"), 1);
}

}  // namespace
