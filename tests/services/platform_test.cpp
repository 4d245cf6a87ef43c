// Direct host queries: the host's answers, the defaults of a host without the methods, the cached
// device id, store pages and the native-ad hand-over.
#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "engine/platform/UrlOpener.h"
#include "host/HostClasses.h"
#include "host/HostMethods.h"
#include "services/RkAdsManager.h"
#include "services/RkPlatform.h"
#include "services/RkUtils.h"

namespace {

using host::HostMethods;
using host::SimulatedHost;

// Exercises RkPlatform's direct calls to the host against SimulatedHost, whose answers a test sets
// through answers(). HostMethods records each call, and the tests read that record to tell a
// cached value from a fresh query and to check which host method an action reached. Results come
// back in the same call, so no frames have to pass between a query and its check. The last tests
// cover store page addresses and how a native-ad reply is routed to RkAdsManager.
class PlatformTest : public ServiceTest {
protected:
    static RkPlatform* platform() { return RkPlatform::getInstance(); }
};

TEST_F(PlatformTest, QueriesGiveTheHostsAnswers) {
    auto& answers = SimulatedHost::answers();
    answers.installedApps = {"com.friend.game"};
    // Readiness is kept per ad unit, so unit-2 below must answer false although unit-1 is ready.
    answers.mopubRewardUnitsReady = {"unit-1"};
    answers.facebookLoggedIn = true;
    answers.remoteStrings["motd"] = "hello";
    answers.remoteBooleans["flag"] = true;
    answers.remoteDoubles["rate"] = 0.25;
    EXPECT_TRUE(platform()->isRewardAdReady());
    EXPECT_TRUE(platform()->isMopubRewardAdReady("unit-1"));
    EXPECT_FALSE(platform()->isMopubRewardAdReady("unit-2"));
    EXPECT_TRUE(platform()->isIntersAdReady());
    EXPECT_TRUE(platform()->isAppInstalled("com.friend.game"));
    EXPECT_FALSE(platform()->isAppInstalled("com.stranger"));
    EXPECT_TRUE(platform()->isLoggedInFacebook());
    EXPECT_TRUE(platform()->isNetworkAvailable());
    EXPECT_EQ(platform()->getCountryCode(), "US");
    EXPECT_EQ(platform()->getBuildVersion(), "1.0.0");
    EXPECT_EQ(platform()->adkh(), "1");
    EXPECT_EQ(platform()->fbremote_getString("motd"), "hello");
    EXPECT_TRUE(platform()->fbremote_getBoolean("flag"));
    EXPECT_EQ(platform()->fbremote_getDouble("rate"), 0.25);
    EXPECT_TRUE(platform()->fbremote_isLoadedSuccess());
}

TEST_F(PlatformTest, AHostWithoutTheMethodsGivesTheDefaults) {
    // From here on no host method can be found, so each query has to fall back to the empty value
    // of its type: false, an empty string or 0.0.
    SimulatedHost::uninstall();
    EXPECT_FALSE(platform()->isRewardAdReady());
    EXPECT_FALSE(platform()->isMopubRewardAdReady("unit-1"));
    EXPECT_FALSE(platform()->isIntersAdReady());
    EXPECT_FALSE(platform()->isAppInstalled("x.y"));
    EXPECT_FALSE(platform()->isLoggedInFacebook());
    EXPECT_FALSE(platform()->isNetworkAvailable());
    EXPECT_EQ(platform()->getDeviceId(), "");
    // Asked twice on purpose: an empty answer must not be kept as the device id, which the count
    // of two calls at the end confirms.
    EXPECT_EQ(platform()->getDeviceId(), "");
    EXPECT_EQ(platform()->getCountryCode(), "");
    EXPECT_EQ(platform()->getBuildVersion(), "");
    EXPECT_EQ(platform()->adkh(), "");
    EXPECT_EQ(platform()->fbremote_getDouble("k"), 0.0);
    EXPECT_EQ(platform()->fbremote_getString("k"), "");
    EXPECT_FALSE(platform()->fbremote_getBoolean("k"));
    EXPECT_FALSE(platform()->fbremote_isLoadedSuccess());
    // These actions return nothing to check; the test asks that they come back normally when the
    // host has no method for them.
    platform()->fbremote_fetchAndActive();
    platform()->showNotification("n", 1, 2);
    platform()->cancelNotification(1);
    platform()->showOfferWall();
    platform()->setNativeAdVisible(true, "default");
    platform()->loadNativeAd("default");
    // Calls are recorded even when the host lacks the method, so the record still shows both
    // attempts.
    EXPECT_EQ(HostMethods::countCalls(host::kUtilsClass, "getDeviceId"), 2u);
}

TEST_F(PlatformTest, TheDeviceIdIsAskedUntilTheHostGivesOneThenKept) {
    SimulatedHost::answers().deviceId = "";
    EXPECT_EQ(platform()->getDeviceId(), "");
    SimulatedHost::answers().deviceId = "device-42";
    EXPECT_EQ(platform()->getDeviceId(), "device-42");
    // The host's answer changes once more, but device-42 is already kept. Of the four steps'
    // queries, the empty one and the one that got device-42 reached the host, which makes two
    // calls.
    SimulatedHost::answers().deviceId = "device-43";
    EXPECT_EQ(platform()->getDeviceId(), "device-42");
    EXPECT_EQ(HostMethods::countCalls(host::kUtilsClass, "getDeviceId"), 2u);
}

TEST_F(PlatformTest, ActionsReachTheHostWithTheirArguments) {
    platform()->showNotification("come back", 3600, 7);
    platform()->cancelNotification(7);
    platform()->setNativeAdVisible(true, "default");
    platform()->setNativeAdVisible(false, "default");
    platform()->loadNativeAd("menu");
    platform()->fbremote_fetchAndActive();
    std::vector<std::string> names;
    for (const auto& call : HostMethods::calls()) {
        // Messages sent through the bridge class are left out, so the list holds just the direct
        // calls, in the order they were made.
        if (call.classPath != host::kBridgeClass) names.push_back(call.name);
    }
    // One service method can lead to two host methods: setNativeAdVisible calls showNativeAds for
    // true and hideNativeAds for false. cancelNotification reaches the host under the name
    // cancelLocalNotification.
    EXPECT_EQ(names, (std::vector<std::string>{"showNotification", "cancelLocalNotification", "showNativeAds",
                                               "hideNativeAds", "loadNativeAds", "fetchAndActivate"}));
    // This takes the front of the unfiltered record, so showNotification has to stay the first
    // host call of the test.
    auto first = HostMethods::calls().front();
    // std::get throws when an argument holds another type, so these lines check the argument types
    // as well as the values.
    EXPECT_EQ(std::get<std::string>(first.args[0]), "come back");
    EXPECT_EQ(std::get<int>(first.args[1]), 3600);
    EXPECT_EQ(std::get<int>(first.args[2]), 7);
}

TEST_F(PlatformTest, StorePagesNameTheGameOrTheOtherPackage) {
    EXPECT_EQ(RkPlatform::storePageUri("com.other.game"), "market://details?id=com.other.game");
    eng::UrlOpener::clear();
    // rateGame opens the page of Config::GAME_PACKAGE_NAME, while openOtherApp uses the package it
    // is given; both build the same kind of market address.
    RkUtils::getInstance()->rateGame();
    platform()->openOtherApp("com.other.game");
    EXPECT_EQ(eng::UrlOpener::opened(),
              (std::vector<std::string>{"market://details?id=" + Config::GAME_PACKAGE_NAME,
                                        "market://details?id=com.other.game"}));
    EXPECT_TRUE(texts().empty());
}

TEST_F(PlatformTest, OnlyTheExactNativeReplyNameIsHandedToTheAdsService) {
    eng::ValueMap data{{"headline", eng::Value("direct")}};
    eng::Value reply(eng::ValueMap{{"name", eng::Value("direct-ad")}, {"nativeAdData", eng::Value(data)}});
    // One name is longer than the accepted one and the next is shorter, so a prefix comparison in
    // either direction would let one of them through and make the ad available too early.
    platform()->callBackToC(reply, "loadNativeSuccessX");
    platform()->callBackToC(reply, "loadNative");
    EXPECT_FALSE(RkAdsManager::getInstance()->isNativeAdAvailable("direct-ad"));
    platform()->callBackToC(reply, "loadNativeSuccess");
    EXPECT_EQ(RkAdsManager::getInstance()->getNativeAdData("direct-ad").headline, "direct");
}

}  // namespace
