// The shop's free coins: a rewarded video asked for only when the host has one ready, its answer arriving
// from a host thread of its own and credited on the main thread at the next frame, with the alert; the
// reward paid and saved also when the shop has closed before the answer; a video closed early pays nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/SaveLoadData.h"
#include "engine/base/MainQueue.h"
#include "screens/shop_fixture.h"

namespace {

class ShopFreeCoinTest : public shoptest::ShopFixture {
protected:
    static constexpr const char* kFreeCoin = "LayerShop/layer_shop/Board/leftBoard/avatar/FreeCoin/freeBtn";

    void SetUp() override {
        ShopFixture::SetUp();
        if (HasFatalFailure()) return;
        bootToMap([] { SaveLoadData::saveTotalCoin(100); });
        host::SimulatedHost::setDefaultTiming({3, host::SimulatedHost::Delivery::OtherThread});
        host::SimulatedHost::answers().rewardValue = 50;
        host::SimulatedHost::clearMessages();
    }

    // Steps until the reply waits in the main-thread queue; false after many frames.
    bool untilReplyQueued() {
        for (int n = 0; n < 30; ++n) {
            if (eng::MainQueue::pending() > 0) return true;
            frames(1);
        }
        return false;
    }

    static std::string alertText(LayerShop* shop) {
        eng::Node* box = shop ? shop->getChildByName("alertNode") : nullptr;
        return box ? textOf(box, "lbText") : "<no alert>";
    }

    // The coins in the save file, read as a new process would.
    static int savedCoins() {
        newProcess();
        SaveLoadData::LoadAll();
        return SaveLoadData::loadTotalCoin(0);
    }
};

TEST_F(ShopFreeCoinTest, AWatchedVideoPaysOnTheMainThreadAndTellsIt) {
    LayerShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    const int clicks = plays("sfx/sound_click.mp3");
    ASSERT_TRUE(driver.tap(kFreeCoin));
    EXPECT_EQ(plays("sfx/sound_click.mp3"), clicks + 1);
    EXPECT_EQ(host::SimulatedHost::countMessages("showAdmobReward"), 1u);

    ASSERT_TRUE(untilReplyQueued());
    // The host's thread has handed the answer over; nothing is paid until the main thread runs it.
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 100);
    frames(1);
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 150);
    EXPECT_EQ(shopCoins(), "150");
    EXPECT_EQ(mapCoins(), "150");
    frames(13);  // the alert's 0.2 s
    EXPECT_EQ(alertText(shop), "You recieved 50 free coin");
    const std::vector<std::string> lines = hostLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "vungle play complete 1 rewardValue 50"), lines.end());
    EXPECT_EQ(savedCoins(), 150) << "a watched video is written at once";
}

TEST_F(ShopFreeCoinTest, TheShopClosedBeforeTheAnswerStillGetsTheVideoPaid) {
    for (const char* how : {"close button", "back key"}) {
        SCOPED_TRACE(how);
        LayerShop* shop = openShop();
        ASSERT_NE(shop, nullptr);
        const int before = SaveLoadData::loadTotalCoin(0);
        ASSERT_TRUE(driver.tap(kFreeCoin));
        if (std::string(how) == "close button") {
            ASSERT_TRUE(driver.tap("LayerShop/layer_shop/Board/closeBtn"));
        } else {
            driver.keyTap(eng::EventKeyboard::KeyCode::KEY_BACK);
        }
        ASSERT_EQ(runningChild<LayerShop>(), nullptr);
        ASSERT_TRUE(untilReplyQueued());
        frames(20);
        EXPECT_EQ(SaveLoadData::loadTotalCoin(0), before + 50);
        EXPECT_EQ(mapCoins(), std::to_string(before + 50));
    }
    EXPECT_EQ(savedCoins(), 200);
}

// A negative reward from the host counts 0: the coins never go down by a video.
TEST_F(ShopFreeCoinTest, NoVideoReadyAVideoClosedEarlyOrANegativeRewardPaysNothing) {
    struct Case {
        bool ready;
        bool completes;
        int rewardValue;
        const char* alert;
        std::size_t shows;
    };
    const Case cases[] = {{false, true, 50, "No free coin at this time, try again later", 0},
                          {true, false, 50, "You haven't recieved coin because closed video soon!", 1},
                          {true, true, -500, "You recieved 0 free coin", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alert);
        host::SimulatedHost::answers().rewardAdReady = c.ready;
        host::SimulatedHost::answers().videoCompletes = c.completes;
        host::SimulatedHost::answers().rewardValue = c.rewardValue;
        host::SimulatedHost::clearMessages();
        LayerShop* shop = openShop();
        ASSERT_NE(shop, nullptr);
        ASSERT_TRUE(driver.tap(kFreeCoin));
        EXPECT_EQ(host::SimulatedHost::countMessages("showAdmobReward"), c.shows);
        frames(30);
        EXPECT_EQ(alertText(shop), c.alert);
        EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 100);
        shop->removeThis();
        frames(1);
    }
}

}  // namespace
