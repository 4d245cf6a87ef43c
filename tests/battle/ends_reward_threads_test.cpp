// The win screen's reward video answered from the host's own thread: the reply is handed to the main
// thread, which pays the coins and shows the alert.
#include <gtest/gtest.h>

#include <thread>

#include "battle/LayerWinGame.h"
#include "battle/Missions.h"
#include "battle/ends_fixture.h"

namespace {

class RewardThreadsTest : public endstest::EndsFixture {};

TEST_F(RewardThreadsTest, AReplyFromAnotherThreadPaysOnTheMainThread) {
    for (const char* key : {"a", "d", "g", "j"}) Missions::setRewarded(1, key);
    SaveLoadData::saveTotalCoin(100);
    MainGame* game = startBattle(1)->game;
    game->hud->coins = 130;
    game->openWinScreen();
    auto* screen = dynamic_cast<LayerWinGame*>(runningScene()->getChildByName("LayerWinGame"));
    ASSERT_NE(screen, nullptr);
    host::SimulatedHost::setDefaultTiming({2, host::SimulatedHost::Delivery::OtherThread});
    screen->watchAdCallBack(nullptr, eng::ui::TouchEventType::ENDED);
    frames(30);
    EXPECT_TRUE(screen->videoRewardTaken);
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 160);
    EXPECT_EQ(textAt(screen, "alertNode/panel/lbText"), "You recieved 30 coin");
}

}  // namespace
