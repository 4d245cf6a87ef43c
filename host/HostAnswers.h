// What the simulated host answers to direct queries and messages; a test or the runner sets it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace host {

struct HostFriend {
    std::string id;
    std::string name;
};

// The defaults let the game run: a rewarded video is ready and completes, sign-ins succeed, shares succeed.
struct HostAnswers {
    // Direct queries.
    bool rewardAdReady = true;
    std::set<std::string> mopubRewardUnitsReady;
    bool interstitialReady = true;
    bool networkAvailable = true;
    bool facebookLoggedIn = false;
    std::set<std::string> installedApps;
    std::string deviceId = "sim-device-0001";
    std::string countryCode = "US";
    std::string buildVersion = "1.0.0";
    std::string buildName = "1";
    bool offerWallAvailable = false;
    bool pollfishAvailable = false;
    bool remoteConfigLoaded = true;
    std::map<std::string, double> remoteDoubles;
    std::map<std::string, std::string> remoteStrings;
    std::map<std::string, bool> remoteBooleans;

    // Replies.
    bool videoCompletes = true;
    int rewardValue = 25;
    bool signInSucceeds = true;
    std::string googlePlayerId = "sim-google-player";
    std::string gameCenterPlayerId = "sim-game-center-player";
    std::string appleAccountId = "sim-apple-account";
    std::string facebookUserId = "sim-facebook-user";
    std::string facebookFullName = "Sim Player";
    std::vector<HostFriend> facebookFriends = {{"sim-friend-1", "Ann"}, {"sim-friend-2", "Bo"}};
    bool shareSucceeds = true;
    int offerWallCredits = 10;
    int offerWallTotalCredits = 10;
    bool offerWallTotalCreditsFlag = true;
    std::string nativeAdHeadline = "Sim headline";
    std::string nativeAdBody = "Sim body";
    std::string nativeAdCallToAction = "Install";
    std::string nativeAdIconPath = "sim/icon.png";
    std::string nativeAdImagePath = "sim/image.png";
};

}  // namespace host
