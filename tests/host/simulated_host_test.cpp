// The simulated host: its classes answer from the settable answers, it records bridge texts and it
// delivers scripted and default replies after the chosen number of frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Log.h"
#include "host/HostClasses.h"
#include "host/HostJson.h"
#include "host/HostMethods.h"
#include "host/NativeMethods.h"
#include "host/SimulatedHost.h"

namespace {

using host::HostMethods;
using host::SimulatedHost;

// The fixture plays the game's end of the bridge. nativeSends passes a text to the host, and the
// native bound in SetUp collects what the host sends back. Replies arrive only through tick(), so
// a test sends, ticks and then looks at delivered.
class SimulatedHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::LogRecord::setEcho(false);
        host::NativeMethods::clear();
        SimulatedHost::install();
        // The lambda holds a pointer to this fixture object, which lives for one test only.
        // TearDown does not unbind it; the clear() at the start of the next SetUp does, before
        // that test can tick.
        host::NativeMethods::registerNative(
            host::kBridgeClass, host::kBridgeIncoming, host::kSigStringToVoid,
            [this](const host::HostArgs& a) { delivered.push_back(std::get<std::string>(a[0])); });
    }
    void TearDown() override { SimulatedHost::uninstall(); }

    // What the native side's bridge does to send one message.
    static void nativeSends(const std::string& text) {
        HostMethods::callStaticVoidMethod(host::kBridgeClass, host::kBridgeReceive, host::kSigStringToVoid,
                                          {text});
    }
    // With the default null params the text has no params member at all, which is how a message
    // without arguments looks on the bridge.
    static std::string message(const std::string& name, const eng::Value& params = eng::Value()) {
        return host::HostJson::messageText(name, params);
    }
    // The name comes back through the out parameter and the params as the return value. A text
    // that cannot be read is reported with EXPECT, so the test goes on and shows its later
    // failures too.
    static eng::ValueMap read(const std::string& text, std::string& name) {
        eng::Value params;
        EXPECT_TRUE(host::HostJson::readMessage(text, name, params)) << text;
        return params.asValueMap();
    }

    // Raw texts in order of arrival. GoogleTest builds a new fixture for each test, so the list
    // starts empty.
    std::vector<std::string> delivered;
};

// The answers are changed after install() has run, so the host methods must look them up at the
// time of the call and not copy them when defined. Each fallback differs from the expected answer,
// as with true for the app that is not installed.
TEST_F(SimulatedHostTest, HostClassesAnswerFromTheCurrentAnswers) {
    auto& answers = SimulatedHost::answers();
    answers.rewardAdReady = false;
    answers.installedApps = {"com.other.app"};
    answers.deviceId = "device-7";
    answers.remoteDoubles["speed"] = 1.25;
    EXPECT_FALSE(
        HostMethods::callStaticBooleanMethod(host::kUtilsClass, "isRewardAdReady", host::kSigBool, {}, true));
    EXPECT_TRUE(HostMethods::callStaticBooleanMethod(host::kUtilsClass, "isAppInstalled",
                                                     host::kSigStringToBool, {"com.other.app"}, false));
    EXPECT_FALSE(HostMethods::callStaticBooleanMethod(host::kUtilsClass, "isAppInstalled",
                                                      host::kSigStringToBool, {"com.missing"}, true));
    EXPECT_EQ(HostMethods::callStaticStringMethod(host::kUtilsClass, "getDeviceId", host::kSigString, {}, ""),
              "device-7");
    EXPECT_EQ(HostMethods::callStaticDoubleMethod(host::kFireBaseClass, "getDouble", host::kSigStringToDouble,
                                                  {"speed"}, 0.0),
              1.25);
    EXPECT_TRUE(HostMethods::callStaticVoidMethod(host::kNotificationClass, "showNotification",
                                                  host::kSigNotification, {"text", 1, 2}));
}

// Signatures are spelled out here instead of using the host::kSig constants, so a mistake in a
// constant shows up as a missing method.
TEST_F(SimulatedHostTest, EveryTableMethodIsDefinedWithItsSignature) {
    struct Method {
        const char* classPath;
        const char* name;
        const char* signature;
    };
    const Method table[] = {
        {host::kUtilsClass, "isAppInstalled", "(Ljava/lang/String;)Z"},
        {host::kUtilsClass, "isRewardAdReady", "()Z"},
        {host::kUtilsClass, "isLoggedIn", "()Z"},
        {host::kUtilsClass, "isNetworkAvailable", "()Z"},
        {host::kUtilsClass, "getDeviceId", "()Ljava/lang/String;"},
        {host::kUtilsClass, "getCountryCode", "()Ljava/lang/String;"},
        {host::kUtilsClass, "getBuildVersion", "()Ljava/lang/String;"},
        {host::kUtilsClass, "getBuildName", "()Ljava/lang/String;"},
        {host::kAdsClass, "isMopubRewardAdReady", "(Ljava/lang/String;)Z"},
        {host::kAdsClass, "isIntersReady", "()Z"},
        {host::kAdsClass, "showOfferWall", "()V"},
        {host::kAdsClass, "showNativeAds", "(Ljava/lang/String;)V"},
        {host::kAdsClass, "hideNativeAds", "(Ljava/lang/String;)V"},
        {host::kAdsClass, "loadNativeAds", "(Ljava/lang/String;)V"},
        {host::kAdsClass, "isOfferWallAvailable", "()Z"},
        {host::kAdsClass, "isPollfishAvailable", "()Z"},
        {host::kAdsClass, "initPollfish", "()V"},
        {host::kAdsClass, "showPollfish", "()V"},
        {host::kNotificationClass, "showNotification", "(Ljava/lang/String;II)V"},
        {host::kNotificationClass, "cancelLocalNotification", "(I)V"},
        {host::kFireBaseClass, "getDouble", "(Ljava/lang/String;)D"},
        {host::kFireBaseClass, "getString", "(Ljava/lang/String;)Ljava/lang/String;"},
        {host::kFireBaseClass, "getBoolean", "(Ljava/lang/String;)Z"},
        {host::kFireBaseClass, "isLoadedSuccess", "()Z"},
        {host::kFireBaseClass, "fetchAndActivate", "()V"},
        {host::kFacebookClass, "isLoggedIn", "()Z"},
        {host::kBridgeClass, host::kBridgeReceive, "(Ljava/lang/String;)V"},
    };
    for (const auto& m : table) EXPECT_TRUE(HostMethods::exists(m.classPath, m.name, m.signature)) << m.name;
    // TearDown uninstalls once more after this, so a second uninstall has to be harmless.
    SimulatedHost::uninstall();
    for (const auto& m : table) EXPECT_FALSE(HostMethods::exists(m.classPath, m.name, m.signature)) << m.name;
}

// Text that is not JSON is recorded too, with an empty name and its text unchanged. The list
// therefore holds two messages, while the count for "submitScore" is one.
TEST_F(SimulatedHostTest, RecordsEveryTextAndReadsItsNameAndParams) {
    nativeSends(R"({"calling_method_name":"submitScore","calling_method_params":{"score":5}})");
    nativeSends("not json");
    auto messages = SimulatedHost::messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].name, "submitScore");
    EXPECT_EQ(SimulatedHost::lastParams("submitScore").asValueMap().at("score").asInt(), 5);
    EXPECT_EQ(messages[1].name, "");
    EXPECT_EQ(messages[1].text, "not json");
    EXPECT_EQ(SimulatedHost::countMessages("submitScore"), 1u);
}

// A delay counts ticks from the moment of the reply. With none given, or with 0, the reply arrives
// on the next tick, so "first" and "alsoFirst" come together in the order they were queued.
// "later" was queued before them with 3, so the second tick brings nothing and the third brings
// it.
TEST_F(SimulatedHostTest, ScriptedRepliesArriveByTheTickOfTheirFrameInOrder) {
    SimulatedHost::reply("later", eng::Value(), {3, SimulatedHost::Delivery::MainThread});
    SimulatedHost::reply("first");
    SimulatedHost::reply("alsoFirst", eng::Value(), {0, SimulatedHost::Delivery::MainThread});
    EXPECT_TRUE(delivered.empty());
    SimulatedHost::tick();
    ASSERT_EQ(delivered.size(), 2u);
    std::string name;
    read(delivered[0], name);
    EXPECT_EQ(name, "first");
    read(delivered[1], name);
    EXPECT_EQ(name, "alsoFirst");
    SimulatedHost::tick();
    EXPECT_EQ(delivered.size(), 2u);
    SimulatedHost::tick();
    ASSERT_EQ(delivered.size(), 3u);
    read(delivered[2], name);
    EXPECT_EQ(name, "later");
    EXPECT_EQ(SimulatedHost::frame(), 3);
    EXPECT_EQ(SimulatedHost::pendingReplies(), 0u);
}

// Each request must cause exactly one reply, on the very next tick. Several requests share a reply
// name, as both interstitial kinds do, so delivered is cleared on each round to keep an earlier
// reply from being taken for the current one.
TEST_F(SimulatedHostTest, DefaultRepliesLetTheGameRun) {
    struct Case {
        const char* message;
        const char* reply;
    };
    const Case cases[] = {
        {"showAdmobReward", "showRewardAdComplete"},
        {"showAdmobInters", "interstitialDidDismissScreenComplete"},
        {"showMopubInters", "interstitialDidDismissScreenComplete"},
        {"loginGooglePlus", "loginGooglePlusCallback"},
        {"loginGameCenter", "loginGameCenterCallback"},
        {"loginApple", "loginAppleCallback"},
        {"facebookLogin", "facebookLoginSuccess"},
        {"facebookLoadProfile", "facebookLoginSuccess"},
        {"facebookShare", "facebookShareSuccess"},
        {"facebookShareLink", "facebookShareSuccess"},
        {"facebookSendRequest", "facebookSendRequestSuccess"},
        {"facebookGetAppRequest", "facebookGetAppRequestSuccess"},
        {"facebookDeleteRequest", "facebookDeleteRequestSuccess"},
        {"loadFacebookNative", "loadNativeSuccess"},
    };
    for (const auto& c : cases) {
        delivered.clear();
        nativeSends(message(c.message));
        SimulatedHost::tick();
        // ASSERT rather than EXPECT, because delivered[0] below would read past the end of an
        // empty list.
        ASSERT_EQ(delivered.size(), 1u) << c.message;
        std::string name;
        read(delivered[0], name);
        EXPECT_EQ(name, c.reply) << c.message;
    }
}

// Three requests go out before a single tick, and their replies must come back in the order of the
// requests.
TEST_F(SimulatedHostTest, DefaultRepliesCarryTheAnswersAndTheRequestsIds) {
    SimulatedHost::answers().videoCompletes = false;
    SimulatedHost::answers().rewardValue = 40;
    nativeSends(message("showAdmobReward"));
    eng::ValueMap unit;
    unit["rewardId"] = eng::Value("unit-123456");
    nativeSends(message("showMopubReward", eng::Value(unit)));
    eng::ValueMap native;
    native["name"] = eng::Value("menu");
    nativeSends(message("loadAdmobNative", eng::Value(native)));
    SimulatedHost::tick();
    ASSERT_EQ(delivered.size(), 3u);
    std::string name;
    eng::ValueMap video = read(delivered[0], name);
    EXPECT_FALSE(video["isComplete"].asBool());
    EXPECT_EQ(video["rewardValue"].asInt(), 40);
    eng::ValueMap mopub = read(delivered[1], name);
    // The unit id is appended to the reply name, giving "showMopubRewardAdCompleteunit-123456",
    // and is repeated in the params. A handler must therefore be registered under the full name
    // with its own unit's id.
    EXPECT_EQ(name, "showMopubRewardAdComplete" + std::string("unit-123456"));
    EXPECT_EQ(mopub["rewardId"].asString(), "unit-123456");
    eng::ValueMap ad = read(delivered[2], name);
    // The name is echoed from the request, so the receiver can tell which ad was loaded; the ad's
    // own texts sit one level deeper, in nativeAdData.
    EXPECT_EQ(ad["name"].asString(), "menu");
    EXPECT_EQ(ad["nativeAdData"].asValueMap().at("headline").asString(), "Sim headline");
}

// Failures are not all reported alike. Of the four requests only the Google sign-in gets a reply,
// with isComplete false and an empty id. The Facebook login, the share and the interstitial that
// is not ready stay silent, so a caller waiting for their success reply gets none.
TEST_F(SimulatedHostTest, AFailedSignInOrShareAnswersAsTheHostWould) {
    SimulatedHost::answers().signInSucceeds = false;
    SimulatedHost::answers().shareSucceeds = false;
    SimulatedHost::answers().interstitialReady = false;
    nativeSends(message("loginGooglePlus"));
    nativeSends(message("facebookLogin"));
    nativeSends(message("facebookShare"));
    nativeSends(message("showAdmobInters"));
    SimulatedHost::tick();
    ASSERT_EQ(delivered.size(), 1u);
    std::string name;
    eng::ValueMap result = read(delivered[0], name);
    EXPECT_EQ(name, "loginGooglePlusCallback");
    EXPECT_FALSE(result["isComplete"].asBool());
    EXPECT_EQ(result["id"].asString(), "");
}

// The offer wall is opened by a direct method call, not by a bridge message, yet its credit comes
// back over the bridge on the next tick like other replies. The test sets no amount, so 10 is the
// host's default.
TEST_F(SimulatedHostTest, TheOfferWallCallCreditsThroughAReply) {
    HostMethods::callStaticVoidMethod(host::kAdsClass, "showOfferWall", host::kSigVoid);
    SimulatedHost::tick();
    ASSERT_EQ(delivered.size(), 1u);
    std::string name;
    eng::ValueMap credit = read(delivered[0], name);
    EXPECT_EQ(name, "onOfferwallAdCredited");
    EXPECT_EQ(credit["credits"].asInt(), 10);
}

// A handler set with onMessage takes the place of the default reply, and a null one leaves the
// request unanswered. Default replies would arrive on the first tick, so the empty list after it
// proves that both are gone; "custom" asked for a delay of 2 and comes with the second.
TEST_F(SimulatedHostTest, ATestCanReplaceOrSilenceAnAnswer) {
    int asked = 0;
    SimulatedHost::onMessage("showAdmobReward", [&](const eng::Value&) {
        ++asked;
        SimulatedHost::reply("custom", eng::Value(), {2, SimulatedHost::Delivery::MainThread});
    });
    SimulatedHost::onMessage("loginApple", nullptr);
    nativeSends(message("showAdmobReward"));
    nativeSends(message("loginApple"));
    SimulatedHost::tick();
    EXPECT_TRUE(delivered.empty());
    SimulatedHost::tick();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(asked, 1);
}

// A reply that falls due with no native bound is taken off the queue and lost, not kept until one
// is bound, so the pending count still drops to zero. callGetKey likewise reports false when there
// is nothing to call.
TEST_F(SimulatedHostTest, RepliesWithoutABoundNativeAreDropped) {
    host::NativeMethods::clear();
    SimulatedHost::reply("lost");
    SimulatedHost::tick();
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(SimulatedHost::pendingReplies(), 0u);
    EXPECT_FALSE(SimulatedHost::callGetKey());
}

// Members are written in key order, not in order of insertion: "b" is set first but "a" comes out
// first. That makes the text predictable enough to compare as a whole.
TEST_F(SimulatedHostTest, HostJsonWritesParamsMembersOnlyWhenThereAreParams) {
    EXPECT_EQ(message("a"), R"({"calling_method_name":"a"})");
    eng::ValueMap params;
    params["b"] = eng::Value(2);
    params["a"] = eng::Value(true);
    EXPECT_EQ(message("n", eng::Value(params)),
              R"({"calling_method_name":"n","calling_method_params":{"a":true,"b":2}})");
}

}  // namespace
