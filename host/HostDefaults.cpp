// The simulated host's own classes and its default answers to the native side's messages.
#include "host/HostDefaults.h"

#include <string>

#include "host/HostClasses.h"
#include "host/HostMethods.h"
#include "host/SimulatedHost.h"

namespace host {

namespace {

// Fills the simulated host with methods the native side can call directly and with responders for
// the messages it sends. Both take their values from the shared HostAnswers at the moment of the
// call, so an answer changed after registration still takes effect. Direct methods return a
// HostResult, while responders send a named reply through SimulatedHost, usually with a value map.
// defineClasses and defineResponders are the two entry points, and neither relies on the other
// having run.
HostAnswers& now() {
    return SimulatedHost::answers();
}

// Only for methods whose signature starts with a string: the first argument must exist and hold
// one. The reference points into args and must not outlive them.
const std::string& firstText(const HostArgs& args) {
    return std::get<std::string>(args[0]);
}

// The reader is a plain function pointer, so the lambdas passed in cannot capture anything; they
// reach the answers through now(). It runs on each call, not at registration.
void defineFlag(const char* classPath, const char* name, bool (*read)()) {
    HostMethods::define(classPath, name, kSigBool, [read](const HostArgs&) { return HostResult(read()); });
}

void defineText(const char* name, std::string (*read)()) {
    HostMethods::define(kUtilsClass, name, kSigString,
                        [read](const HostArgs&) { return HostResult(read()); });
}

// The method accepts its arguments, does nothing and returns an empty result, for calls where the
// host has nothing to report.
void defineAction(const char* classPath, const char* name, const char* signature) {
    HostMethods::define(classPath, name, signature, [](const HostArgs&) { return HostResult(); });
}

void defineUtils() {
    HostMethods::define(kUtilsClass, "isAppInstalled", kSigStringToBool, [](const HostArgs& args) {
        // An app counts as installed only when its exact name is in the set, which is empty by
        // default.
        return HostResult(now().installedApps.count(firstText(args)) != 0);
    });
    defineFlag(kUtilsClass, "isRewardAdReady", [] { return now().rewardAdReady; });
    defineFlag(kUtilsClass, "isLoggedIn", [] { return now().facebookLoggedIn; });
    defineFlag(kUtilsClass, "isNetworkAvailable", [] { return now().networkAvailable; });
    defineText("getDeviceId", [] { return now().deviceId; });
    defineText("getCountryCode", [] { return now().countryCode; });
    defineText("getBuildVersion", [] { return now().buildVersion; });
    defineText("getBuildName", [] { return now().buildName; });
}

eng::Value offerWallCredit() {
    eng::ValueMap credit;
    credit["credits"] = eng::Value(now().offerWallCredits);
    credit["totalCredits"] = eng::Value(now().offerWallTotalCredits);
    credit["totalCreditsFlag"] = eng::Value(now().offerWallTotalCreditsFlag);
    return eng::Value(credit);
}

void defineAds() {
    HostMethods::define(kAdsClass, "isMopubRewardAdReady", kSigStringToBool, [](const HostArgs& args) {
        return HostResult(now().mopubRewardUnitsReady.count(firstText(args)) != 0);
    });
    defineFlag(kAdsClass, "isIntersReady", [] { return now().interstitialReady; });
    defineFlag(kAdsClass, "isOfferWallAvailable", [] { return now().offerWallAvailable; });
    defineFlag(kAdsClass, "isPollfishAvailable", [] { return now().pollfishAvailable; });
    HostMethods::define(kAdsClass, "showOfferWall", kSigVoid, [](const HostArgs&) {
        // The method itself returns nothing; the credit travels as a separate reply.
        SimulatedHost::reply("onOfferwallAdCredited", offerWallCredit());
        return HostResult();
    });
    for (const char* name : {"showNativeAds", "hideNativeAds", "loadNativeAds"}) {
        defineAction(kAdsClass, name, kSigStringToVoid);
    }
    defineAction(kAdsClass, "initPollfish", kSigVoid);
    defineAction(kAdsClass, "showPollfish", kSigVoid);
}

// T is deduced from both the map and the fallback, so they must match exactly: 0.0 fits the map of
// doubles, while a plain 0 would not compile. With "rate" stored as 1.5, asking for "rate" gives
// 1.5 and an absent key gives 0.0.
template <class T>
T remoteValue(const std::map<std::string, T>& values, const std::string& key, T fallback) {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

void defineFireBase() {
    HostMethods::define(kFireBaseClass, "getDouble", kSigStringToDouble, [](const HostArgs& args) {
        return HostResult(remoteValue(now().remoteDoubles, firstText(args), 0.0));
    });
    HostMethods::define(kFireBaseClass, "getString", kSigStringToString, [](const HostArgs& args) {
        return HostResult(remoteValue(now().remoteStrings, firstText(args), std::string()));
    });
    HostMethods::define(kFireBaseClass, "getBoolean", kSigStringToBool, [](const HostArgs& args) {
        return HostResult(remoteValue(now().remoteBooleans, firstText(args), false));
    });
    defineFlag(kFireBaseClass, "isLoadedSuccess", [] { return now().remoteConfigLoaded; });
    defineAction(kFireBaseClass, "fetchAndActivate", kSigVoid);
}

eng::Value signInResult(const std::string& id) {
    eng::ValueMap result;
    result["isComplete"] = eng::Value(now().signInSucceeds);
    // A failed sign-in is still answered, with isComplete false and an empty id, so the receiver
    // hears of both outcomes.
    result["id"] = eng::Value(now().signInSucceeds ? id : std::string());
    return eng::Value(result);
}

eng::Value videoResult() {
    eng::ValueMap result;
    result["isComplete"] = eng::Value(now().videoCompletes);
    // Sent whether or not the video completes: with videoCompletes false the default 25 is still
    // there, so isComplete must decide whether a reward is due.
    result["rewardValue"] = eng::Value(now().rewardValue);
    return eng::Value(result);
}

eng::Value nativeAd(const std::string& name) {
    eng::ValueMap data;
    data["headline"] = eng::Value(now().nativeAdHeadline);
    data["body"] = eng::Value(now().nativeAdBody);
    data["callToAction"] = eng::Value(now().nativeAdCallToAction);
    data["iconPath"] = eng::Value(now().nativeAdIconPath);
    data["imagePath"] = eng::Value(now().nativeAdImagePath);
    // The ad's texts and paths sit one level down under nativeAdData; the outer map carries the
    // name that tells which ad was loaded.
    eng::ValueMap reply;
    reply["name"] = eng::Value(name);
    reply["nativeAdData"] = eng::Value(data);
    return eng::Value(reply);
}

eng::Value facebookProfile() {
    eng::ValueMap profile;
    profile["userId"] = eng::Value(now().facebookUserId);
    profile["fullName"] = eng::Value(now().facebookFullName);
    eng::ValueVector friends;
    // Friends keep their order from the answers, and an empty list still produces the friendList
    // key.
    for (const auto& f : now().facebookFriends) {
        eng::ValueMap entry;
        entry["id"] = eng::Value(f.id);
        entry["name"] = eng::Value(f.name);
        friends.push_back(eng::Value(entry));
    }
    eng::ValueMap reply;
    reply["userProfile"] = eng::Value(profile);
    reply["friendList"] = eng::Value(friends);
    return eng::Value(reply);
}

// Returns a copy, because a missing key is answered with a default Value that has no place in the
// map.
eng::Value member(const eng::Value& params, const std::string& key) {
    const auto& map = params.asValueMap();
    auto it = map.find(key);
    return it == map.end() ? eng::Value() : it->second;
}

void answerWith(const std::string& message, const std::string& replyName, eng::Value (*params)()) {
    // The reply name is captured by value since the caller's string may be a temporary gone by the
    // time a message arrives. The params function is called per message, and the message's own
    // parameters are ignored.
    SimulatedHost::onMessage(
        message, [replyName, params](const eng::Value&) { SimulatedHost::reply(replyName, params()); });
}

void defineAdReplies() {
    answerWith("showAdmobReward", "showRewardAdComplete", videoResult);
    SimulatedHost::onMessage("showMopubReward", [](const eng::Value& params) {
        std::string unit = member(params, "rewardId").asString();
        eng::Value result = videoResult();
        // The unit is echoed in the data and also appended to the reply name: rewardId "unitA" is
        // answered by "showMopubRewardAdCompleteunitA". The native side must listen for that full
        // name.
        result.asValueMap()["rewardId"] = eng::Value(unit);
        SimulatedHost::reply("showMopubRewardAdComplete" + unit, result);
    });
    for (const char* show : {"showAdmobInters", "showMopubInters"}) {
        SimulatedHost::onMessage(show, [](const eng::Value&) {
            // Stays silent when no interstitial is ready, so a caller that waits for the dismissal
            // gets nothing.
            if (now().interstitialReady) SimulatedHost::reply("interstitialDidDismissScreenComplete");
        });
    }
    SimulatedHost::onMessage("loadAdmobNative", [](const eng::Value& params) {
        // Echoes the requested name, unlike the Facebook responder below, which reports "default"
        // whatever was asked.
        SimulatedHost::reply("loadNativeSuccess", nativeAd(member(params, "name").asString()));
    });
    SimulatedHost::onMessage("loadFacebookNative", [](const eng::Value&) {
        SimulatedHost::reply("loadNativeSuccess", nativeAd("default"));
    });
}

void defineGameServiceReplies() {
    answerWith("loginGooglePlus", "loginGooglePlusCallback",
               [] { return signInResult(now().googlePlayerId); });
    answerWith("loginGameCenter", "loginGameCenterCallback",
               [] { return signInResult(now().gameCenterPlayerId); });
    answerWith("loginApple", "loginAppleCallback", [] { return signInResult(now().appleAccountId); });
}

void defineSocialReplies() {
    for (const char* login : {"facebookLogin", "facebookLoadProfile"}) {
        SimulatedHost::onMessage(login, [](const eng::Value&) {
            // Loading the profile gives the same reply as logging in. On failure there is no reply
            // at all, unlike the game service sign-ins.
            if (now().signInSucceeds) SimulatedHost::reply("facebookLoginSuccess", facebookProfile());
        });
    }
    for (const char* share : {"facebookShare", "facebookShareLink"}) {
        SimulatedHost::onMessage(share, [](const eng::Value&) {
            // Only success is reported; a share that fails sends nothing.
            if (now().shareSucceeds) SimulatedHost::reply("facebookShareSuccess");
        });
    }
    SimulatedHost::onMessage("facebookSendRequest", [](const eng::Value& params) {
        eng::ValueMap result;
        // The id is built from the current frame, so a request sent at frame 120 gets
        // "sim-request-120".
        result["requestId"] = eng::Value("sim-request-" + std::to_string(SimulatedHost::frame()));
        // The caller's data goes back unchanged, or as a default Value when the message had none.
        result["data"] = member(params, "data");
        SimulatedHost::reply("facebookSendRequestSuccess", eng::Value(result));
    });
    SimulatedHost::onMessage("facebookGetAppRequest", [](const eng::Value&) {
        eng::ValueMap result;
        // No requests are ever pending here, but the key is present with an empty list, so a
        // receiver can loop over it.
        result["requests"] = eng::Value(eng::ValueVector());
        SimulatedHost::reply("facebookGetAppRequestSuccess", eng::Value(result));
    });
    SimulatedHost::onMessage("facebookDeleteRequest", [](const eng::Value& params) {
        eng::ValueMap result;
        // Echoes the id so that the receiver can tell which request the reply is about; no stored
        // request is looked up.
        result["id"] = member(params, "id");
        SimulatedHost::reply("facebookDeleteRequestSuccess", eng::Value(result));
    });
}

}  // namespace

void HostDefaults::defineClasses() {
    defineUtils();
    defineAds();
    defineAction(kNotificationClass, "showNotification", kSigNotification);
    defineAction(kNotificationClass, "cancelLocalNotification", kSigIntToVoid);
    defineFireBase();
    // Reads the same answer as isLoggedIn on the utils class, so the two cannot disagree.
    defineFlag(kFacebookClass, "isLoggedIn", [] { return now().facebookLoggedIn; });
}

void HostDefaults::defineResponders() {
    defineAdReplies();
    defineGameServiceReplies();
    defineSocialReplies();
}

}  // namespace host
