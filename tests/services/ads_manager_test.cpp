// The ad service against the simulated host: network choice, ad-unit id tests, removeAds, callbacks
// that run or are skipped, one-shot registrations and the preload after every rewarded video.
#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Node.h"
#include "host/HostClasses.h"
#include "host/HostMethods.h"
#include "services/RkAdsManager.h"
#include "services/RkPlatform.h"

namespace {

using host::SimulatedHost;
using Names = std::vector<std::string>;

// Each test calls the ad service and then checks the messages the simulated host received, the
// handlers still registered and the values passed to callbacks. A reply from the host takes effect
// only when frames() runs, so a test can look at the state before and after it. ads() fetches the
// manager on first use and drops the announcement that this sends, so sent() and texts() show just
// what the test caused. The derived fixtures change settings or stored flags in SetUp, after the
// base set-up has reset them and before that first use.
class AdsTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // The pointer lives in a function-local static that outlasts a test, while the base set-up
        // forgets the services. Without this reset, ads() would hand out the pointer of an earlier
        // test in the same process.
        current() = nullptr;
    }
    // The first use in a test announces the ids; the tests look at what follows.
    static RkAdsManager* ads() {
        // Fetching is delayed to the first call so that a fixture or test can still change Config
        // and UserDefault. Later calls skip the clearing too, so messages from several ads() calls
        // pile up for one check.
        if (!current()) {
            current() = RkAdsManager::getInstance();
            host::SimulatedHost::clearMessages();
        }
        return current();
    }
    // Returns a reference to the pointer, so SetUp can reset it and ads() can fill it through the
    // same function.
    static RkAdsManager*& current() {
        static RkAdsManager* manager = nullptr;
        return manager;
    }
};

TEST_F(AdsTest, TheFirstUseAnnouncesTheSevenIds) {
    // Calls getInstance() directly, because ads() would clear the announcement that is checked
    // here.
    RkAdsManager::getInstance();
    EXPECT_EQ(
        texts(),
        (Names{R"({"calling_method_name":"setUpAdsNetworkId","calling_method_params":{)"
               R"("AdmobBannerId":"sim-admob-banner-unit","AdmobIntersId":"sim-admob-interstitial-unit",)"
               R"("AdmobNativeId":"","AdmobRewardId":"sim-admob-reward-unit","BannerPosition":"Bottom",)"
               R"("MopubBannerId":"","MopubIntersId":""}})"}));
    // A second fetch finds the existing instance and sends nothing, so the count stays at one.
    RkAdsManager::getInstance();
    EXPECT_EQ(texts().size(), 1u);
}

TEST_F(AdsTest, AfterDestroyInstanceTheNextUseReadsTheSettingsAndAnnouncesAgain) {
    RkAdsManager::getInstance();
    // The test keeps to getInstance() throughout: a pointer cached by ads() would still refer to
    // the destroyed instance.
    RkAdsManager::destroyInstance();
    Config::ADMOB_BANNER_ID = "banner-after-reset";
    RkAdsManager::getInstance();
    ASSERT_EQ(SimulatedHost::countMessages("setUpAdsNetworkId"), 2u);
    EXPECT_EQ(lastParams("setUpAdsNetworkId").at("AdmobBannerId").asString(), "banner-after-reset");
    // A reply that comes after the reset reaches the new instance.
    int closed = 0;
    RkAdsManager::getInstance()->showInterstitial([&closed] { ++closed; });
    // The host also closes a shown interstitial by itself, as the dismiss test below relies on.
    // The callback still runs once, because the first reply uses up the registration.
    SimulatedHost::reply("interstitialDidDismissScreenComplete");
    frames(1);
    EXPECT_EQ(closed, 1);
}

TEST_F(AdsTest, BannersAndInterstitialsUseTheFirstNetwork) {
    EXPECT_TRUE(ads()->isUseAdmob());
    ads()->setBannerVisible(true);
    ads()->setBannerVisible(false);
    ads()->loadBanner();
    ads()->loadInterstitial("");
    ads()->showInterstitial(nullptr);
    EXPECT_EQ(sent(), (Names{"showAdmobBanner", "hideAdmobBanner", "loadAdmobBanner", "loadAdmobInters",
                             "showAdmobInters"}));
    // A null callback leaves nothing to wait for, so no dismiss handler is registered.
    EXPECT_FALSE(registered("RkAdsManager", "interstitialDidDismissScreenComplete"));
}

// Nine characters are one too few, so the first call sends the configured id; the ten characters
// of the second call are enough to replace it.
TEST_F(AdsTest, AnInterstitialIdLongerThanNineCharactersReplacesTheConfiguredOne) {
    ads()->loadInterstitial("123456789");
    ads()->loadInterstitial("1234567890");
    auto messages = SimulatedHost::messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].params.asValueMap().at("intersId").asString(), "sim-admob-interstitial-unit");
    EXPECT_EQ(messages[1].params.asValueMap().at("intersId").asString(), "1234567890");
}

TEST_F(AdsTest, TheDismissCallbackRunsOnceWhenTheHostClosesTheAd) {
    int dismissed = 0;
    ads()->showInterstitial([&] { ++dismissed; });
    EXPECT_TRUE(registered("RkAdsManager", "interstitialDidDismissScreenComplete"));
    frames(1);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(registered("RkAdsManager", "interstitialDidDismissScreenComplete"));
    // The handler went away with the first reply, so this extra one finds no receiver and the
    // count stays at 1.
    SimulatedHost::reply("interstitialDidDismissScreenComplete");
    frames(1);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(AdsTest, ARewardedVideoPaysOnceAndPreloadsTheNext) {
    std::vector<std::pair<bool, int>> paid;
    ads()->showRewardAd([&](bool completed, int value) {
        paid.emplace_back(completed, value);
        // The callback leaves a marker in the same message list as the service. That lets the
        // check below prove the order: the callback runs first, and the preload is sent after it.
        MessageBridge::send("paid");
    });
    EXPECT_EQ(sent(), (Names{"showAdmobReward"}));
    frames(1);
    EXPECT_EQ(paid, (std::vector<std::pair<bool, int>>{{true, 25}}));
    EXPECT_EQ(sent(), (Names{"showAdmobReward", "paid", "loadAdmobReward"}));
    EXPECT_FALSE(registered("RkAdsManager", "showRewardAdComplete"));
}

TEST_F(AdsTest, AnUnfinishedVideoReportsItToTheCallback) {
    SimulatedHost::answers().videoCompletes = false;
    // Starts as true, so the false expected below can only have come from the callback.
    bool completed = true;
    ads()->showRewardAd([&](bool c, int) { completed = c; });
    frames(1);
    EXPECT_FALSE(completed);
}

// The second request replaces the stored callback of the first. Three frames leave room for a
// second reply to arrive, and it must not pay again.
TEST_F(AdsTest, OfTwoRequestsBeforeOneReplyOnlyTheSecondCallbackRunsOnce) {
    int first = 0, second = 0;
    ads()->showRewardAd([&](bool, int) { ++first; });
    ads()->showRewardAd([&](bool, int) { ++second; });
    frames(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdsTest, AReplyWithoutParamsSkipsTheCallbackButStillPreloadsAndUnregisters) {
    SimulatedHost::onMessage("showAdmobReward",
                             [](const eng::Value&) { SimulatedHost::reply("showRewardAdComplete"); });
    int runs = 0;
    ads()->showRewardAd([&](bool, int) { ++runs; });
    frames(1);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(sent(), (Names{"showAdmobReward", "loadAdmobReward"}));
    EXPECT_FALSE(registered("RkAdsManager", "showRewardAdComplete"));
    // The callback was cleared: a stray second reply pays nothing.
    MessageBridge::addHandler("RkAdsManager", "showRewardAdComplete", [](eng::Node* n, const eng::Value& v) {
        // The first reply removed the registration, so the handler is put back by hand. Otherwise
        // the stray reply would never reach the manager, and runs would stay 0 without showing
        // that the stored callback is gone.
        RkAdsManager::getInstance()->showRewardAdComplete(n, v);
    });
    SimulatedHost::reply("showRewardAdComplete", eng::Value(eng::ValueMap{{"isComplete", eng::Value(true)}}));
    frames(1);
    EXPECT_EQ(runs, 0);
}

TEST_F(AdsTest, ACallbackThatAsksForTheNextVideoKeepsItsOwnRegistration) {
    int runs = 0;
    // The function captures itself by reference, so it can pass itself on to the next request.
    // Each new request registers while the previous completion is still being handled; if that
    // completion unregistered after running the callback, the new registration would be lost and
    // runs would stop at 1.
    std::function<void(bool, int)> again = [&](bool, int) {
        if (++runs < 3) ads()->showRewardAd(again);
    };
    ads()->showRewardAd(again);
    frames(5);
    EXPECT_EQ(runs, 3);
}

TEST_F(AdsTest, ReadinessAsksTheHostAndPreloadsWhenNothingIsReady) {
    EXPECT_TRUE(ads()->isRewardAdReady());
    EXPECT_TRUE(sent().empty());
    SimulatedHost::answers().rewardAdReady = false;
    EXPECT_FALSE(ads()->isRewardAdReady());
    EXPECT_EQ(sent(), (Names{"loadAdmobReward"}));
    // With the host method removed, the question cannot be answered and counts as not ready, even
    // though the simulated answer is now true.
    host::HostMethods::remove(host::kUtilsClass, "isRewardAdReady", host::kSigBool);
    SimulatedHost::answers().rewardAdReady = true;
    EXPECT_FALSE(ads()->isRewardAdReady());
}

// The unit id is part of the handler name, so each unit waits for its own reply. The preload
// afterwards asks for the same unit, not a configured one.
TEST_F(AdsTest, SecondNetworkRewardedVideosByUnit) {
    int paid = 0;
    ads()->showMopubRewardAd("unit-123456", [&](bool, int value) { paid += value; });
    EXPECT_EQ(sent(), (Names{"showMopubReward"}));
    EXPECT_EQ(lastParams("showMopubReward")["rewardId"].asString(), "unit-123456");
    frames(1);
    EXPECT_EQ(paid, 25);
    EXPECT_EQ(sent(), (Names{"showMopubReward", "loadMopubReward"}));
    EXPECT_EQ(lastParams("loadMopubReward")["rewardId"].asString(), "unit-123456");
    EXPECT_FALSE(registered("RkAdsManager", "showMopubRewardAdCompleteunit-123456"));
}

TEST_F(AdsTest, AMopubReplyNamingAnotherUnitLeavesTheRequestsRegistration) {
    SimulatedHost::onMessage("showMopubReward", [](const eng::Value&) {
        // The reply comes in under the name the request registered but carries another unit's id.
        // The service goes by the id inside: it pays nothing, keeps the registration and preloads
        // the unit that was named.
        eng::ValueMap reply{{"rewardId", eng::Value("other-unit-9")}, {"isComplete", eng::Value(true)}};
        SimulatedHost::reply("showMopubRewardAdCompleteunit-123456", eng::Value(reply));
    });
    int paid = 0;
    SimulatedHost::answers().mopubRewardUnitsReady = {"unit-123456"};
    EXPECT_TRUE(ads()->isMopubRewardAdReady("unit-123456", true));
    ads()->showMopubRewardAd("unit-123456", [&](bool, int) { ++paid; });
    frames(1);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(registered("RkAdsManager", "showMopubRewardAdCompleteunit-123456"));
    EXPECT_EQ(lastParams("loadMopubReward")["rewardId"].asString(), "other-unit-9");
    forget();
    // The second argument decides whether a unit that isn't ready gets preloaded. unit-0 is asked
    // with true and unit-1 with false, so just one load message follows.
    EXPECT_FALSE(ads()->isMopubRewardAdReady("unit-0", true));
    EXPECT_FALSE(ads()->isMopubRewardAdReady("unit-1", false));
    EXPECT_EQ(sent(), (Names{"loadMopubReward"}));
}

TEST_F(AdsTest, NativeAdsAreKeptByNameTheLaterRecordWinning) {
    ads()->loadNativeAd("short", "menu");
    EXPECT_EQ(
        texts().back(),
        R"({"calling_method_name":"loadAdmobNative","calling_method_params":{"name":"menu","nativeId":""}})");
    // The reply is still waiting for a frame, so there is no record yet. This query writes the
    // first of the two error lines expected at the end; the one for "other" writes the second.
    EXPECT_FALSE(ads()->isNativeAdAvailable("menu"));
    frames(1);
    EXPECT_TRUE(ads()->isNativeAdAvailable("menu"));
    // A different headline for the second load makes the two records under "menu" distinguishable.
    SimulatedHost::answers().nativeAdHeadline = "second";
    ads()->loadNativeAd("native-unit-0001", "menu");
    EXPECT_EQ(lastParams("loadAdmobNative")["nativeId"].asString(), "native-unit-0001");
    frames(1);
    EXPECT_EQ(ads()->getNativeAdData("menu").headline, "second");
    EXPECT_FALSE(ads()->isNativeAdAvailable("other"));
    EXPECT_EQ(hostLog(),
              (Names{"e:Please loadNativeAd before create it", "e:Please loadNativeAd before create it"}));
}

TEST_F(AdsTest, ANativeReplyWithoutDataStoresNothing) {
    SimulatedHost::onMessage("loadAdmobNative", [](const eng::Value&) {
        // The reply has the name but no ad data. The service logs that and still removes its
        // registration, so a failed load doesn't leave a handler behind.
        SimulatedHost::reply("loadNativeSuccess", eng::Value(eng::ValueMap{{"name", eng::Value("menu")}}));
    });
    ads()->loadNativeAd("", "menu");
    frames(1);
    EXPECT_EQ(hostLog(), (Names{"i:nativeAdData is null"}));
    EXPECT_FALSE(registered("RkAdsManager", "loadNativeSuccess"));
    ads()->loadFacebookNative();
    EXPECT_EQ(SimulatedHost::countMessages("loadFacebookNative"), 0u);
}

TEST_F(AdsTest, TheNativeAdPositionIsInTopLeftDesignPointsWithTheFrameScale) {
    eng::Director::getInstance()->setOpenGLView(
        eng::GLView::createWithRect("test", eng::Rect(0, 0, 1920, 1080)));
    eng::RefPtr<eng::Node> parent(eng::Node::create());
    eng::Node* node = eng::Node::create();
    // Positions add up through the parent: x is 40 + 60 = 100 and y is 20 + 600 = 620 from the
    // bottom. At scale 1.5 the 1080 pixel frame is 720 design points high, so y from the top is
    // 720 - 620 = 100.
    parent->setPosition(40, 20);
    node->setPosition(60, 600);
    node->setContentSize(eng::Size(300, 80));
    parent->addChild(node);
    ads()->setNativeAdPosition(node, true, "top");
    // A missing node sends no message and leaves a line in the engine log, which is why texts()
    // below still holds a single entry.
    ads()->setNativeAdPosition(nullptr, true, "top");
    EXPECT_EQ(
        texts(),
        (Names{R"({"calling_method_name":"setNativeAdPosition","calling_method_params":)"
               R"({"height":80,"location":"top","scale":1.5,"visible":true,"width":300,"x":100,"y":100}})"}));
    EXPECT_TRUE(eng::LogRecord::contains("setNativeAdPosition"));
    EXPECT_TRUE(ads()->setNativeAdPositionWithNode(node, "top", 1.0f));
    ads()->setNativeAdVisible(false);
    EXPECT_EQ(texts().back(),
              R"({"calling_method_name":"setNativeAdVisible","calling_method_params":{"visible":false}})");
}

TEST_F(AdsTest, TheOfferWallCreditsThroughItsCallbackOnce) {
    std::vector<int> credited;
    ads()->showOfferWall([&](int credits, int total, bool flag) {
        credited = {credits, total, flag ? 1 : 0};
    });
    // The offer wall is opened by a direct call of a host method, not by a message, so it's
    // counted here and doesn't appear in sent() at the end.
    EXPECT_EQ(host::HostMethods::countCalls(host::kAdsClass, "showOfferWall"), 1u);
    frames(1);
    EXPECT_EQ(credited, (std::vector<int>{10, 10, 1}));
    EXPECT_FALSE(registered("RkAdsManager", "onOfferwallAdCredited"));
    EXPECT_FALSE(ads()->isOfferWallAvailable());
    SimulatedHost::answers().pollfishAvailable = true;
    EXPECT_TRUE(ads()->isPollfishAvailable());
    ads()->initPollfish();
    ads()->showPollfish();
    EXPECT_EQ(host::HostMethods::countCalls(host::kAdsClass, "showPollfish"), 1u);
    ads()->showChartBoostHome();
    EXPECT_EQ(sent(), (Names{"showChartBoostHome"}));
}

TEST_F(AdsTest, NegativeRewardsAndCreditsFromTheHostCountAsNone) {
    // One row holds a request, the raw reply the host gives to it, and the amounts the callback
    // must receive.
    struct Case {
        const char* what;
        std::function<void(std::vector<int>&)> request;
        const char* reply;
        eng::ValueMap params;
        std::vector<int> paid;
    };
    const Case cases[] = {
        {"rewarded video",
         [](std::vector<int>& paid) { ads()->showRewardAd([&paid](bool, int v) { paid.push_back(v); }); },
         "showRewardAdComplete",
         {{"isComplete", eng::Value(true)}, {"rewardValue", eng::Value(-500)}},
         {0}},
        {"second-network video",
         [](std::vector<int>& paid) {
             // The reply of this row names the same unit. With another id the service would not
             // run the callback at all, and the amount would go unchecked.
             ads()->showMopubRewardAd("unit-123456", [&paid](bool, int v) { paid.push_back(v); });
         },
         "showMopubRewardAdCompleteunit-123456",
         {{"rewardId", eng::Value("unit-123456")}, {"rewardValue", eng::Value(-1)}},
         {0}},
        {"offer wall",
         [](std::vector<int>& paid) { ads()->showOfferWall([&paid](int c, int t, bool) {
                                          // Only the negative credits become 0; the total of 7
                                          // passes through unchanged.
                                          paid = {c, t};
                                      }); },
         "onOfferwallAdCredited",
         {{"credits", eng::Value(-3)}, {"totalCredits", eng::Value(7)}},
         {0, 7}},
    };
    for (const auto& c : cases) {
        forget();
        std::vector<int> paid;
        // The host's own answers are switched off, here and for the offer wall below. Otherwise
        // its normal reward would arrive first and use up the one-shot registration before the
        // negative reply.
        SimulatedHost::onMessage("showAdmobReward", nullptr);
        SimulatedHost::onMessage("showMopubReward", nullptr);
        host::HostMethods::define(host::kAdsClass, "showOfferWall", host::kSigVoid,
                                  [](const host::HostArgs&) { return host::HostResult(); });
        c.request(paid);
        SimulatedHost::reply(c.reply, eng::Value(c.params));
        frames(1);
        EXPECT_EQ(paid, c.paid) << c.what;
        EXPECT_FALSE(hostLog().empty()) << c.what << ": the refused amount is logged";
    }
}

TEST_F(AdsTest, TheVideoCompletionReplyThatNothingAsksForOnlyLogs) {
    ads()->showVungleAdsComplete(nullptr, eng::Value(eng::ValueMap{{"isComplete", eng::Value(true)}}));
    ads()->showVungleAdsComplete(nullptr, eng::Value(eng::ValueMap{{"isComplete", eng::Value(false)}}));
    // A reply that isn't a map has no completion flag to read, so it is logged as not complete
    // even though the value itself is true.
    ads()->showVungleAdsComplete(nullptr, eng::Value(true));
    EXPECT_EQ(hostLog(), (Names{"i:video complete", "i:video not complete", "i:video not complete"}));
}

TEST_F(AdsTest, TheRemoteConfigurationCanSwitchNetworksAndItsReplyChangesNothingElse) {
    ads()->handleAppData(R"({"customjson":{"isUseAdmob":false}})");
    // Handling the configuration text does not apply the flag in it; the network changes only with
    // the explicit call that follows.
    EXPECT_TRUE(ads()->isUseAdmob());
    ads()->setUseAdmob(false);
    ads()->showRewardAd(nullptr);
    // No second-network banner id is configured in this test, so the banner request sends nothing
    // after the switch.
    ads()->setBannerVisible(true);
    EXPECT_EQ(sent(), (Names{"showMopubReward"}));
}

TEST_F(AdsTest, SetRemoveAdsIsStoredForTheNextRun) {
    ads()->setRemoveAds(true);
    EXPECT_TRUE(ads()->isRemoveAds());
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("gfd89kkMH74ee7z", false));
    // The flag also works at once in the running manager, not only after it is read back from
    // storage.
    ads()->setBannerVisible(true);
    EXPECT_TRUE(sent().empty());
}

class RemovedAdsTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // Must follow the base set-up, which discards the UserDefault instance and moves the
        // writable path, and must come before the first ads() call, so that the manager starts
        // with ads removed.
        eng::UserDefault::getInstance()->setBoolForKey("gfd89kkMH74ee7z", true);
    }
};

TEST_F(RemovedAdsTest, NoBannerOrInterstitialButHidesAndRewardedVideosStillWork) {
    int dismissed = 0, paid = 0;
    ads()->setBannerVisible(true);
    ads()->loadInterstitial("");
    // The call stops before it registers the callback, so dismissed stays 0 and no handler is left
    // waiting.
    ads()->showInterstitial([&] { ++dismissed; });
    ads()->showChartBoostHome();
    EXPECT_FALSE(registered("RkAdsManager", "interstitialDidDismissScreenComplete"));
    ads()->setBannerVisible(false);
    ads()->showRewardAd([&](bool, int value) { paid += value; });
    frames(2);
    EXPECT_EQ(sent(), (Names{"hideAdmobBanner", "showAdmobReward", "loadAdmobReward"}));
    EXPECT_EQ(dismissed, 0);
    EXPECT_EQ(paid, 25);
}

class SecondNetworkTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // Both first-network ids have nine characters, one below the length that counts as a real
        // id.
        Config::ADMOB_INTERSTITIAL_ID = "123456789";
        Config::ADMOB_REWARD_AD_ID = "123456789";
        Config::MOPUB_REWARD_AD_ID = "mopub-reward-1";
    }
};

TEST_F(SecondNetworkTest, ShortFirstNetworkIdsSelectTheSecondNetworksMessages) {
    EXPECT_FALSE(ads()->isUseAdmob());
    // The id given here is not used on the second network; the loop at the end finds the
    // configured reward id in both messages.
    ads()->loadRewardAd("ignored-id-1234");
    ads()->showRewardAd(nullptr);
    ads()->setBannerVisible(true);
    ads()->setBannerVisible(false);
    ads()->loadInterstitial("");
    ads()->showInterstitial(nullptr);
    EXPECT_EQ(sent(), (Names{"loadMopubReward", "showMopubReward"}));
    for (const auto& m : SimulatedHost::messages()) {
        EXPECT_EQ(m.params.asValueMap().at("rewardId").asString(), "mopub-reward-1");
    }
}

// Adds the banner and interstitial ids whose absence keeps those calls silent in the base fixture.
class SecondNetworkWithIdsTest : public SecondNetworkTest {
protected:
    void SetUp() override {
        SecondNetworkTest::SetUp();
        Config::MOPUB_BANNER_ID = "mopub-banner-1";
        Config::MOPUB_INTERSTITIAL_ID = "mopub-inters-1";
    }
};

TEST_F(SecondNetworkWithIdsTest, BannersAndInterstitialsUseTheSecondNetworksIdsAndNames) {
    int dismissed = 0;
    ads()->setBannerVisible(true);
    ads()->setBannerVisible(false);
    ads()->loadBanner();
    ads()->loadInterstitial("");
    ads()->loadInterstitial("given-inters-id");
    ads()->showInterstitial([&] { ++dismissed; });
    // Fatal: the messages are read by index below.
    ASSERT_EQ(sent(), (Names{"showMopubBanner", "hideMopubBanner", "loadMopubBanner", "loadMopubInters",
                             "loadMopubInters", "showMopubInters"}));
    auto messages = SimulatedHost::messages();
    // Index 3 is the load with an empty id, which falls back to the configured one; index 4 is the
    // load with an id long enough to be used.
    EXPECT_EQ(messages[3].params.asValueMap().at("intersId").asString(), "mopub-inters-1");
    EXPECT_EQ(messages[4].params.asValueMap().at("intersId").asString(), "given-inters-id");
    frames(1);
    EXPECT_EQ(dismissed, 1);
}

class ShortInterstitialTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        Config::ADMOB_INTERSTITIAL_ID = "abcd";
    }
};

// Unlike with removed ads, the callback is registered before the service finds that it has no
// usable id. It then stays registered, since no ad was shown that the host could close.
TEST_F(ShortInterstitialTest, ADismissCallbackWaitsEvenWhenNoInterstitialCanBeShown) {
    int dismissed = 0;
    ads()->showInterstitial([&] { ++dismissed; });
    frames(2);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(dismissed, 0);
    EXPECT_TRUE(registered("RkAdsManager", "interstitialDidDismissScreenComplete"));
}

}  // namespace
