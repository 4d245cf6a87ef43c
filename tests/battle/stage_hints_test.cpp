// The tutorial hands: over the tutorial house of level 1 (until a touch on it) and over the pause button
// (for two seconds), each reported to analytics.
#include <gtest/gtest.h>

#include "battle/Hud.h"
#include "battle/MainGame.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "host/SimulatedHost.h"
#include "stage_fixture.h"

namespace {

// Drives the hints through custom events and checks each on two sides: the node added to the scene
// and the analytics message the host recorded.
class StageHintTest : public stagetest::StageFixture {
protected:
    static void send(const char* event) {
        eng::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event);
    }
    // Searches every message recorded since the last clear, so a test that expects an event to be
    // absent must clear first. Messages with other names are skipped before their parameters are
    // read as an event.
    static bool logged(const char* name) {
        for (const auto& message : host::SimulatedHost::messages()) {
            if (message.name != "logEvent") continue;
            if (message.params.asValueMap().at("eventName").asString() == name) return true;
        }
        return false;
    }
    // Two houses, so a test can tell which is picked: on level 1 the tutorial house is the one at
    // 1300, named 3, not the first in the list.
    const char* kHouses =
        "<objectgroup name=\"houses\">\n"
        " <object name=\"1\" type=\"0,coin,n,10\" x=\"900\"/>\n"
        " <object name=\"3\" type=\"0,coin,n,10\" x=\"1300\"/>\n"
        "</objectgroup>\n";
};

TEST_F(StageHintTest, HandOverTheTutorialHouseOfLevelOne) {
    writeStreet(1, 100, 1000, "", kHouses);
    openBattle(1);
    ASSERT_NE(game()->tutorialHouse, nullptr);
    EXPECT_FLOAT_EQ(game()->tutorialHouse->getPositionX(), 1300);
    // No frame is stepped before the lookup below, so the hand must be added while the event is
    // being dispatched.
    send("tut_jump_in_house");
    eng::Node* hand = game()->mapNode->getChildByName("node_hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getLocalZOrder(), 20);
    EXPECT_EQ(hand->getPosition(), eng::Vec2(1300, game()->groundY + 200));
    EXPECT_TRUE(logged("TUT_JUMP_HOUSE"));
    driver.step(120);
    EXPECT_NE(game()->mapNode->getChildByName("node_hand"), nullptr);  // it waits for the touch
    eng::Node* panel = hand->getChildByName("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), eng::Size(300, 300));
    // Called without a touch, it must return false and leave the hand up; the checks below still
    // find it.
    EXPECT_FALSE(game()->removeHandHint(nullptr, nullptr));
    // The panel is 300 high, so unscaled its top is 150 above the centre and this tap passes 50
    // over it.
    driver.tapAt(eng::TestDriver::worldCentre(panel) + eng::Vec2(0, 200));  // above the panel
    driver.step();
    EXPECT_NE(game()->mapNode->getChildByName("node_hand"), nullptr);
    driver.tapAt(eng::TestDriver::worldCentre(panel));
    driver.step();
    EXPECT_EQ(game()->mapNode->getChildByName("node_hand"), nullptr);
}

TEST_F(StageHintTest, NoHandOnOtherLevels) {
    // The same houses as in the level 1 test, so only the level number can make the difference.
    writeStreet(2, 100, 1000, "", kHouses);
    openBattle(2);
    EXPECT_EQ(game()->tutorialHouse, nullptr);
    host::SimulatedHost::clearMessages();
    send("tut_jump_in_house");
    EXPECT_EQ(game()->mapNode->getChildByName("node_hand"), nullptr);
    EXPECT_FALSE(logged("TUT_JUMP_HOUSE"));
}

TEST_F(StageHintTest, HandOverThePauseButtonForTwoSeconds) {
    openBattle(2);
    std::size_t before = battle->hud->getChildrenCount();
    send("tut_show_hud");
    ASSERT_EQ(battle->hud->getChildrenCount(), before + 1);
    // The hand is taken as the last child, which the count check above backs up.
    eng::Node* hand = battle->hud->getChildren().back();
    EXPECT_EQ(hand->getLocalZOrder(), 5);
    eng::Node* pause = battle->hud->root->getChildByName("Board")->getChildByName("pauseBtn");
    // The button sits under the board and the hand under the HUD, so the position goes through
    // world space to be comparable.
    eng::Vec2 at =
        battle->hud->convertToNodeSpace(pause->getParent()->convertToWorldSpace(pause->getPosition()));
    EXPECT_EQ(hand->getPosition(), at - eng::Vec2(0, 100));
    EXPECT_TRUE(logged("TUT_SHOW_TARGET"));
    // The checks after 110 and 125 steps bracket the removal without fixing its exact frame.
    driver.step(110);
    EXPECT_EQ(battle->hud->getChildrenCount(), before + 1);
    driver.step(15);
    EXPECT_EQ(battle->hud->getChildrenCount(), before);
}

}  // namespace
