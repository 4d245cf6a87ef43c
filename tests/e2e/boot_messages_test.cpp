// What a cold boot says to the host, message by message, up to the main menu.
#include "e2e/boot_fixture.h"
#include "host/HostMethods.h"
#include "screens/LayerMenu.h"

namespace {

using boottest::BootFixture;

class BootMessages : public BootFixture {
protected:
    static std::size_t rewardReadyQueries() {
        std::size_t n = 0;
        for (const host::HostCall& call : host::HostMethods::calls()) {
            if (call.classPath == "com/tarvik/lib/RkUtils" && call.name == "isRewardAdReady" &&
                call.signature == "()Z") {
                ++n;
            }
        }
        return n;
    }
};

// A host without a ready video and a save with one level done: the boot logs its screen, and at its change
// of scene the ads service introduces its units, asks the host directly and loads a video twice (once
// inside the readiness query, once the boot's own request).
TEST_F(BootMessages, ColdBootToTheMenuSendsTheExpectedTrace) {
    earlierRun([] { SaveLoadData::saveTotalLevelComplete(1); });
    host::SimulatedHost::answers().rewardAdReady = false;
    startUp();
    driver.step(36 + 61 + 59);
    EXPECT_EQ(host::SimulatedHost::messageNames(), (std::vector<std::string>{"logEvent"}));
    EXPECT_EQ(rewardReadyQueries(), 0u);

    ASSERT_EQ(framesUntilSceneChange(5), 1);
    ASSERT_NE(runningChild<LayerMenu>(), nullptr);
    EXPECT_EQ(host::SimulatedHost::messageNames(),
              (std::vector<std::string>{"logEvent", "setUpAdsNetworkId", "loadAdmobReward", "loadAdmobReward",
                                        "logEvent", "hideAdmobBanner"}));
    EXPECT_EQ(rewardReadyQueries(), 1u);

    const auto messages = host::SimulatedHost::messages();
    EXPECT_EQ(messages[0].text,
              "{\"calling_method_name\":\"logEvent\",\"calling_method_params\":"
              "{\"eventName\":\"LAYER_WELCOME\",\"vMap\":{},\"valueToSum\":0.0}}");
    const eng::ValueMap& ids = messages[1].params.asValueMap();
    EXPECT_EQ(ids.size(), 7u);
    for (const char* key : {"AdmobBannerId", "AdmobIntersId", "AdmobRewardId", "AdmobNativeId",
                            "MopubBannerId", "MopubIntersId", "BannerPosition"}) {
        ASSERT_EQ(ids.count(key), 1u) << key;
        EXPECT_EQ(ids.at(key).getType(), eng::Value::Type::STRING) << key;
    }
    EXPECT_EQ(ids.at("BannerPosition").asString(), "Bottom");
    for (const auto& message : messages) {
        for (unsigned char c : message.text) EXPECT_LT(c, 0x80) << message.text;
    }
}

// With a video ready the boot asks once and loads nothing.
TEST_F(BootMessages, AReadyVideoIsNotLoadedAgain) {
    earlierRun([] { SaveLoadData::saveTotalLevelComplete(1); });
    host::SimulatedHost::answers().rewardAdReady = true;
    startUp();
    driver.step(36 + 61 + 60);
    ASSERT_NE(runningChild<LayerMenu>(), nullptr);
    EXPECT_EQ(host::SimulatedHost::countMessages("loadAdmobReward"), 0u);
    EXPECT_EQ(rewardReadyQueries(), 1u);
}

}  // namespace
