// The ad service: banner, interstitial and rewarded-video ads on one of two networks, native-ad records,
// the offer wall and the survey offer, all shown by the host.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base/Value.h"
#include "services/RkNativeAdData.h"

namespace eng {
class Node;
}

class RkAdsManager {
public:
    using DismissCallback = std::function<void()>;
    using RewardCallback = std::function<void(bool completed, int rewardValue)>;
    using OfferWallCallback = std::function<void(int credits, int totalCredits, bool totalCreditsFlag)>;

    // Making the instance reads the settings (Config) and announces the ad-unit ids to the host: the first
    // use in a run, and the first use after destroyInstance.
    static RkAdsManager* getInstance();
    // Drops the singleton; the next getInstance makes a fresh one, as a new process would. Replies that
    // come later reach the new instance.
    static void destroyInstance();

    void setUpAdsNetworkId();

    // Banners: shown only without removeAds; every banner request needs a banner id of 5 characters or more.
    void setBannerVisible(bool visible);
    void showBanner();
    void hideBanner();
    void loadBanner();
    void showAdmobBanner();
    void showMopubBanner();
    void hideAdmobBanner();
    void hideMopubBanner();
    void loadAdmobBanner();
    void loadMopubBanner();

    // Interstitials: nothing at all with removeAds. An id longer than 9 characters replaces the configured
    // one.
    void loadInterstitial(const std::string& intersId);
    void loadAdmobInters(const std::string& intersId);
    void loadMopubInters(const std::string& intersId);
    // The callback runs when the host reports the ad closed; with removeAds it is dropped and never runs.
    void showInterstitial(DismissCallback callback);
    void showAdmobInters();
    void showMopubInters();

    // Rewarded videos: no id or removeAds test; after every answer the next video is preloaded.
    void loadRewardAd(const std::string& rewardId);
    void showRewardAd(RewardCallback callback);
    void loadMopubRewardAd(const std::string& unitId);
    void showMopubRewardAd(const std::string& unitId, RewardCallback callback);
    // Asks the host; when no video is ready, asks for one to be loaded.
    bool isRewardAdReady();
    bool isMopubRewardAdReady(const std::string& unitId, bool loadIfNotReady);
    bool isVungleAdsPlayed();
    void showVungleAds(RewardCallback callback);

    void loadNativeAd(const std::string& nativeId, const std::string& name);
    void loadAdmobNative(const std::string& nativeId, const std::string& name);
    void loadFacebookNative();
    // False, with an error line, until a native ad of that name has arrived.
    bool isNativeAdAvailable(const std::string& name);
    // The record kept for the name; empty texts when there is none.
    RkNativeAdData getNativeAdData(const std::string& name) const;
    // Tells the host where the node is on screen, top-left origin on the 720-high design.
    void setNativeAdPosition(eng::Node* node, bool visible, const std::string& location);
    bool setNativeAdPositionWithNode(eng::Node* node, const std::string& location, float scale);
    void setNativeAdVisible(bool visible);

    void showChartBoostHome();
    void showOfferWall(OfferWallCallback callback);
    bool isOfferWallAvailable();
    bool isPollfishAvailable();
    void initPollfish();
    void showPollfish();

    // Stored under "gfd89kkMH74ee7z" in the engine's key-value store, which is read once at construction.
    void setRemoveAds(bool removeAds);
    bool isRemoveAds() const { return _removeAds; }
    // True selects the first network's messages, false the second's; the remote configuration may set it.
    void setUseAdmob(bool useAdmob) { _useAdmob = useAdmob; }
    bool isUseAdmob() const { return _useAdmob; }
    // The remote configuration's reply carries nothing this service keeps.
    void handleAppData(const std::string& text);

    // Reply handlers (group "RkAdsManager"); each removes its own registration.
    void interstitialDidDismissScreenComplete(eng::Node* node, const eng::Value& value);
    void showRewardAdComplete(eng::Node* node, const eng::Value& value);
    void showMopubRewardAdComplete(eng::Node* node, const eng::Value& value);
    void loadNativeSuccess(eng::Node* node, const eng::Value& value);
    void onOfferwallAdCredited(eng::Node* node, const eng::Value& value);
    // Nothing registers this reply and nothing stores its callback, so in practice it only logs.
    void showVungleAdsComplete(eng::Node* node, const eng::Value& value);

private:
    static RkAdsManager* m_sIntance;
    RkAdsManager();
    void listen(const std::string& reply, void (RkAdsManager::*handler)(eng::Node*, const eng::Value&));
    const std::string& bannerId() const { return _useAdmob ? _admobBannerId : _mopubBannerId; }

    std::string _admobBannerId;
    std::string _admobIntersId;
    std::string _admobRewardId;
    std::string _admobNativeId;
    std::string _mopubBannerId;
    std::string _mopubIntersId;
    bool _useAdmob;
    bool _removeAds;
    std::map<std::string, RkNativeAdData> _nativeAds;
    DismissCallback _dismissCallback;
    RewardCallback _rewardCallback;
    std::map<std::string, RewardCallback> _mopubRewardCallbacks;
    OfferWallCallback _offerWallCallback;
    RewardCallback _vungleCallback;
};
