// The ad service: banner, interstitial and rewarded-video ads on one of two networks, native-ad records,
// the offer wall and the survey offer, all shown by the host.
#include "services/RkAdsManager.h"

#include "engine/io/Log.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Node.h"
#include "host/HostClasses.h"
#include "host/HostMethods.h"
#include "services/Config.h"
#include "services/MessageBridge.h"
#include "services/RkPlatform.h"
#include "services/Rklog.h"

namespace {

// Every registration made here carries this group, and removeHandler must be given the same one to
// find it.
constexpr const char* kGroup = "RkAdsManager";
// The constructor reads and setRemoveAds writes under this key; changing it would leave flags
// already stored on devices unread.
constexpr const char* kRemoveAdsKey = "gfd89kkMH74ee7z";
// The unit id is appended to this prefix, which gives each unit its own registration.
constexpr const char* kMopubRewardReply = "showMopubRewardAdComplete";
constexpr float kDesignHeight = 720;

// Ids shorter than this are treated as not configured.
bool usable(const std::string& id) {
    // Four characters fail and five pass. This is the test for configured ids; ids passed in by
    // callers have to be longer than 9 to be used.
    return id.size() >= 5;
}

eng::Value oneMember(const char* key, const std::string& text) {
    eng::ValueMap params;
    params[key] = eng::Value(text);
    return eng::Value(params);
}

// Replies are read by lookup-with-insert, so a missing key reads as false, 0 or an empty text.
eng::ValueMap paramsOf(const eng::Value& value) {
    return value.asValueMap();
}

// Rewards and credits come from the host and are paid out as they are: a negative one would take coins
// away, so it counts as none.
int hostAmount(eng::ValueMap& params, const char* key) {
    // A missing key gives 0 and passes; -5 is logged and becomes 0. The lookup may insert the key,
    // which is why the map is taken by non-const reference.
    int amount = params[key].asInt();
    if (amount >= 0) return amount;
    Rklog::e("host reply: %s %d is negative; 0 is used", key, amount);
    return 0;
}

}  // namespace

RkAdsManager* RkAdsManager::m_sIntance = nullptr;

// A fresh instance reads the settings again and announces its ids, also after destroyInstance.
RkAdsManager* RkAdsManager::getInstance() {
    if (!m_sIntance) {
        // The pointer is set before the ids are announced, so a getInstance call made during the
        // announcement finds this instance and does not build a second one.
        m_sIntance = new RkAdsManager();
        m_sIntance->setUpAdsNetworkId();
    }
    return m_sIntance;
}

void RkAdsManager::destroyInstance() {
    // Callbacks still waiting and the native-ad records go with the instance. The registrations in
    // MessageBridge stay, because they hold no pointer to it.
    delete m_sIntance;
    m_sIntance = nullptr;
}

// The first network is chosen when either its interstitial or its reward id has at least 10
// characters: lengths 0 and 12 select it, 9 and 9 do not. Ads count as not removed until a flag
// has been stored.
RkAdsManager::RkAdsManager()
    : _admobBannerId(Config::ADMOB_BANNER_ID),
      _admobIntersId(Config::ADMOB_INTERSTITIAL_ID),
      _admobRewardId(Config::ADMOB_REWARD_AD_ID),
      _admobNativeId(Config::ADMOB_NATIVE_ID),
      _mopubBannerId(Config::MOPUB_BANNER_ID),
      _mopubIntersId(Config::MOPUB_INTERSTITIAL_ID),
      _useAdmob(!(Config::ADMOB_INTERSTITIAL_ID.size() < 10 && Config::ADMOB_REWARD_AD_ID.size() < 10)),
      _removeAds(eng::UserDefault::getInstance()->getBoolForKey(kRemoveAdsKey, false)) {}

// The handler finds the singleton when the reply comes, so a reply never reaches a dropped instance.
void RkAdsManager::listen(const std::string& reply,
                          void (RkAdsManager::*handler)(eng::Node*, const eng::Value&)) {
    // Only the member pointer is captured. No target node is given, so the handlers receive a null
    // node. Listening again for the same reply replaces the earlier registration.
    MessageBridge::addHandler(kGroup, reply, [handler](eng::Node* node, const eng::Value& value) {
        (getInstance()->*handler)(node, value);
    });
}

// Sends the ids as they are, short or empty ones included; the length tests apply later, to the
// single requests.
void RkAdsManager::setUpAdsNetworkId() {
    eng::ValueMap ids;
    ids["AdmobBannerId"] = eng::Value(_admobBannerId);
    ids["AdmobIntersId"] = eng::Value(_admobIntersId);
    ids["AdmobRewardId"] = eng::Value(_admobRewardId);
    ids["AdmobNativeId"] = eng::Value(_admobNativeId);
    ids["MopubBannerId"] = eng::Value(_mopubBannerId);
    ids["MopubIntersId"] = eng::Value(_mopubIntersId);
    ids["BannerPosition"] = eng::Value(Config::ADS_BANNER_POSITION);
    MessageBridge::send("setUpAdsNetworkId", eng::Value(ids));
}

// ---- banners

void RkAdsManager::setBannerVisible(bool visible) {
    if (visible) {
        showBanner();
    } else {
        hideBanner();
    }
}

void RkAdsManager::showBanner() {
    if (_removeAds) return;
    if (_useAdmob) {
        showAdmobBanner();
    } else {
        showMopubBanner();
    }
}

void RkAdsManager::hideBanner() {
    // There is no removeAds test here, so a banner already on screen can still be taken down after
    // ads have been removed.
    if (_useAdmob) {
        hideAdmobBanner();
    } else {
        hideMopubBanner();
    }
}

void RkAdsManager::loadBanner() {
    if (_useAdmob) {
        loadAdmobBanner();
    } else {
        loadMopubBanner();
    }
}

void RkAdsManager::showAdmobBanner() {
    // The request carries no id; the host was told it by setUpAdsNetworkId.
    if (usable(_admobBannerId)) MessageBridge::send("showAdmobBanner");
}

void RkAdsManager::showMopubBanner() {
    if (usable(_mopubBannerId)) MessageBridge::send("showMopubBanner");
}

void RkAdsManager::hideAdmobBanner() {
    if (usable(_admobBannerId)) MessageBridge::send("hideAdmobBanner");
}

void RkAdsManager::hideMopubBanner() {
    if (usable(_mopubBannerId)) MessageBridge::send("hideMopubBanner");
}

void RkAdsManager::loadAdmobBanner() {
    if (usable(_admobBannerId)) MessageBridge::send("loadAdmobBanner");
}

void RkAdsManager::loadMopubBanner() {
    if (usable(_mopubBannerId)) MessageBridge::send("loadMopubBanner");
}

// ---- interstitials

void RkAdsManager::loadInterstitial(const std::string& intersId) {
    if (_removeAds) return;
    if (_useAdmob) {
        loadAdmobInters(intersId);
    } else {
        loadMopubInters(intersId);
    }
}

void RkAdsManager::loadAdmobInters(const std::string& intersId) {
    // The configured id decides whether anything is sent, even when the caller brings an id of its
    // own: with an empty configured id, a 12-character intersId still loads nothing.
    if (!usable(_admobIntersId)) return;
    // An id of 9 characters falls back to the configured one; an id of 10 is sent as given.
    MessageBridge::send("loadAdmobInters",
                        oneMember("intersId", intersId.size() > 9 ? intersId : _admobIntersId));
}

void RkAdsManager::loadMopubInters(const std::string& intersId) {
    if (!usable(_mopubIntersId)) return;
    MessageBridge::send("loadMopubInters",
                        oneMember("intersId", intersId.size() > 9 ? intersId : _mopubIntersId));
}

void RkAdsManager::showInterstitial(DismissCallback callback) {
    if (_removeAds) return;
    // The callback and its registration are in place before the show request goes out, so even an
    // immediate reply finds them. An empty callback leaves an earlier pending one untouched.
    if (callback) {
        _dismissCallback = std::move(callback);
        listen("interstitialDidDismissScreenComplete", &RkAdsManager::interstitialDidDismissScreenComplete);
    }
    if (_useAdmob) {
        showAdmobInters();
    } else {
        showMopubInters();
    }
}

void RkAdsManager::showAdmobInters() {
    if (usable(_admobIntersId)) MessageBridge::send("showAdmobInters");
}

void RkAdsManager::showMopubInters() {
    if (usable(_mopubIntersId)) MessageBridge::send("showMopubInters");
}

// ---- rewarded videos

void RkAdsManager::loadRewardAd(const std::string&) {
    // The id passed in is ignored. The first network's request names no id, and the second's takes
    // the configured reward id.
    if (_useAdmob) {
        MessageBridge::send("loadAdmobReward");
    } else {
        MessageBridge::send("loadMopubReward", oneMember("rewardId", Config::MOPUB_REWARD_AD_ID));
    }
}

void RkAdsManager::showRewardAd(RewardCallback callback) {
    // Registered even for an empty callback, because the handler also preloads the next video. A
    // second call before the reply replaces the waiting callback.
    listen("showRewardAdComplete", &RkAdsManager::showRewardAdComplete);
    _rewardCallback = std::move(callback);
    if (_useAdmob) {
        MessageBridge::send("showAdmobReward");
    } else {
        MessageBridge::send("showMopubReward", oneMember("rewardId", Config::MOPUB_REWARD_AD_ID));
    }
}

void RkAdsManager::loadMopubRewardAd(const std::string& unitId) {
    MessageBridge::send("loadMopubReward", oneMember("rewardId", unitId));
}

void RkAdsManager::showMopubRewardAd(const std::string& unitId, RewardCallback callback) {
    // For the unit "unit01" the reply awaited is "showMopubRewardAdCompleteunit01". Several units
    // can therefore wait at the same time, each with its own callback in the map.
    listen(kMopubRewardReply + unitId, &RkAdsManager::showMopubRewardAdComplete);
    _mopubRewardCallbacks[unitId] = std::move(callback);
    MessageBridge::send("showMopubReward", oneMember("rewardId", unitId));
}

bool RkAdsManager::isRewardAdReady() {
    bool ready = RkPlatform::getInstance()->isRewardAdReady();
    // Every call that finds no video sends another load request, so polling this in a loop also
    // repeats the request.
    if (!ready) loadRewardAd("");
    return ready;
}

bool RkAdsManager::isMopubRewardAdReady(const std::string& unitId, bool loadIfNotReady) {
    bool ready = RkPlatform::getInstance()->isMopubRewardAdReady(unitId);
    if (!ready && loadIfNotReady) loadMopubRewardAd(unitId);
    return ready;
}

bool RkAdsManager::isVungleAdsPlayed() {
    // The two Vungle entry points go through the general rewarded-video path, so the selected
    // network serves them and showRewardAdComplete answers.
    return isRewardAdReady();
}

void RkAdsManager::showVungleAds(RewardCallback callback) {
    showRewardAd(std::move(callback));
}

// ---- native ads

void RkAdsManager::loadNativeAd(const std::string& nativeId, const std::string& name) {
    loadAdmobNative(nativeId, name);
}

void RkAdsManager::loadAdmobNative(const std::string& nativeId, const std::string& name) {
    // Both native loaders wait for the same reply name and so share one registration.
    listen("loadNativeSuccess", &RkAdsManager::loadNativeSuccess);
    eng::ValueMap params;
    params["nativeId"] = eng::Value(nativeId.size() > 9 ? nativeId : _admobNativeId);
    // The name ties the request to its record: loadNativeSuccess files the ad under the name found
    // in the reply.
    params["name"] = eng::Value(name);
    MessageBridge::send("loadAdmobNative", eng::Value(params));
}

void RkAdsManager::loadFacebookNative() {
    if (!usable(_admobNativeId)) return;
    listen("loadNativeSuccess", &RkAdsManager::loadNativeSuccess);
    MessageBridge::send("loadFacebookNative");
}

bool RkAdsManager::isNativeAdAvailable(const std::string& name) {
    // Records are added by loadNativeSuccess and are not removed after use, so a name stays
    // available for the life of the instance.
    if (_nativeAds.count(name)) return true;
    Rklog::e("Please loadNativeAd before create it");
    return false;
}

RkNativeAdData RkAdsManager::getNativeAdData(const std::string& name) const {
    auto it = _nativeAds.find(name);
    // A lookup through find adds no empty record, which would make isNativeAdAvailable answer true
    // for a name that never loaded.
    return it == _nativeAds.end() ? RkNativeAdData() : it->second;
}

void RkAdsManager::setNativeAdPosition(eng::Node* node, bool visible, const std::string& location) {
    if (!node) return;
    eng::log("setNativeAdPosition");
    eng::Node* parent = node->getParent();
    // A node's position is relative to its parent, so the parent does the conversion; without a
    // parent the position is taken as it stands.
    eng::Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    // Without a view the design height stands in, which makes the scale below exactly 1.
    float frameHeight = view ? view->getFrameSize().height : kDesignHeight;
    eng::ValueMap params;
    params["x"] = eng::Value(static_cast<int>(world.x));
    // The engine's y grows upwards and the host's downwards: a world y of 100 is sent as 620. The
    // cast drops the fraction.
    params["y"] = eng::Value(static_cast<int>(kDesignHeight - world.y));
    params["width"] = eng::Value(static_cast<int>(node->getContentSize().width));
    params["height"] = eng::Value(static_cast<int>(node->getContentSize().height));
    params["visible"] = eng::Value(visible);
    params["location"] = eng::Value(location);
    // The position and size stay in design units, and this factor relates them to the frame: a
    // frame 1080 high gives 1.5.
    params["scale"] = eng::Value(static_cast<double>(frameHeight / kDesignHeight));
    MessageBridge::send("setNativeAdPosition", eng::Value(params));
}

bool RkAdsManager::setNativeAdPositionWithNode(eng::Node*, const std::string&, float) {
    return true;
}

void RkAdsManager::setNativeAdVisible(bool visible) {
    eng::ValueMap params;
    params["visible"] = eng::Value(visible);
    MessageBridge::send("setNativeAdVisible", eng::Value(params));
}

// ---- other offers

void RkAdsManager::showChartBoostHome() {
    if (!_removeAds) MessageBridge::send("showChartBoostHome");
}

void RkAdsManager::showOfferWall(OfferWallCallback callback) {
    // The wall is opened by a direct host call, but the credit report comes back through the
    // message channel, so the handler and callback are set up first.
    listen("onOfferwallAdCredited", &RkAdsManager::onOfferwallAdCredited);
    _offerWallCallback = std::move(callback);
    host::HostMethods::callStaticVoidMethod(host::kAdsClass, "showOfferWall", host::kSigVoid);
}

bool RkAdsManager::isOfferWallAvailable() {
    // A direct call is needed for a yes-or-no answer, since MessageBridge::send returns nothing.
    return host::HostMethods::callStaticBooleanMethod(host::kAdsClass, "isOfferWallAvailable", host::kSigBool,
                                                      {}, false);
}

bool RkAdsManager::isPollfishAvailable() {
    return host::HostMethods::callStaticBooleanMethod(host::kAdsClass, "isPollfishAvailable", host::kSigBool,
                                                      {}, false);
}

void RkAdsManager::initPollfish() {
    host::HostMethods::callStaticVoidMethod(host::kAdsClass, "initPollfish", host::kSigVoid);
}

void RkAdsManager::showPollfish() {
    host::HostMethods::callStaticVoidMethod(host::kAdsClass, "showPollfish", host::kSigVoid);
}

void RkAdsManager::setRemoveAds(bool removeAds) {
    // Later requests see the new value at once. Nothing is sent to the host, so a banner already
    // showing stays until hideBanner is called.
    _removeAds = removeAds;
    eng::UserDefault::getInstance()->setBoolForKey(kRemoveAdsKey, removeAds);
}

void RkAdsManager::handleAppData(const std::string&) {}

// ---- replies. Each handler takes its callback and drops its registration before running the callback,
// so that a callback which asks for the next ad of the same kind keeps its own new registration.

void RkAdsManager::interstitialDidDismissScreenComplete(eng::Node*, const eng::Value&) {
    DismissCallback callback = std::move(_dismissCallback);
    // A moved-from std::function has an unspecified state, so it is cleared explicitly; otherwise
    // a later reply might run the old callback again.
    _dismissCallback = nullptr;
    MessageBridge::removeHandler(kGroup, "interstitialDidDismissScreenComplete");
    if (callback) callback();
}

void RkAdsManager::showRewardAdComplete(eng::Node*, const eng::Value& value) {
    RewardCallback callback = std::move(_rewardCallback);
    _rewardCallback = nullptr;
    MessageBridge::removeHandler(kGroup, "showRewardAdComplete");
    // A reply that is not a map uses up the callback without running it, yet the preload below
    // still takes place.
    if (value.getType() == eng::Value::Type::MAP && callback) {
        eng::ValueMap params = paramsOf(value);
        // A reply with isComplete true and rewardValue -5 reaches the callback as true and 0.
        callback(params["isComplete"].asBool(), hostAmount(params, "rewardValue"));
    }
    // The preload comes after the callback, so a show request made inside the callback is sent
    // first.
    loadRewardAd("");
}

void RkAdsManager::showMopubRewardAdComplete(eng::Node*, const eng::Value& value) {
    bool isMap = value.getType() == eng::Value::Type::MAP;
    eng::ValueMap params = paramsOf(value);
    std::string rewardId = isMap ? params["rewardId"].asString() : "";
    // The name has to be put together exactly as in showMopubRewardAd, or the registration would
    // not be found.
    MessageBridge::removeHandler(kGroup, kMopubRewardReply + rewardId);
    if (!isMap) return;
    auto it = _mopubRewardCallbacks.find(rewardId);
    // The callback runs for ids of 6 characters or more that have an entry; for other ids only the
    // reload below follows.
    if (rewardId.size() > 5 && it != _mopubRewardCallbacks.end()) {
        RewardCallback callback = std::move(it->second);
        // Erased before the callback runs: it may show the same unit again, and erasing afterwards
        // would discard the callback that call has just stored.
        _mopubRewardCallbacks.erase(it);
        if (callback) callback(params["isComplete"].asBool(), hostAmount(params, "rewardValue"));
    }
    loadMopubRewardAd(rewardId);
}

void RkAdsManager::loadNativeSuccess(eng::Node*, const eng::Value& value) {
    MessageBridge::removeHandler(kGroup, "loadNativeSuccess");
    eng::ValueMap params = paramsOf(value);
    auto data = params.find("nativeAdData");
    // A missing member and a null one are treated alike, and an older record of the same name is
    // kept.
    if (data == params.end() || data->second.isNull()) {
        Rklog::i("nativeAdData is null");
        return;
    }
    eng::ValueMap fields = data->second.asValueMap();
    // A newer ad replaces the record of the same name, and texts missing from the reply are stored
    // empty.
    _nativeAds[params["name"].asString()] = RkNativeAdData{
        fields["headline"].asString(), fields["body"].asString(), fields["callToAction"].asString(),
        fields["iconPath"].asString(), fields["imagePath"].asString()};
}

void RkAdsManager::onOfferwallAdCredited(eng::Node*, const eng::Value& value) {
    OfferWallCallback callback = std::move(_offerWallCallback);
    _offerWallCallback = nullptr;
    MessageBridge::removeHandler(kGroup, "onOfferwallAdCredited");
    if (value.getType() == eng::Value::Type::MAP && callback) {
        eng::ValueMap params = paramsOf(value);
        // Each amount is checked by itself: credits of -3 with a total of 40 arrive as 0 and 40.
        callback(hostAmount(params, "credits"), hostAmount(params, "totalCredits"),
                 params["totalCreditsFlag"].asBool());
    }
}

void RkAdsManager::showVungleAdsComplete(eng::Node*, const eng::Value& value) {
    RewardCallback callback = std::move(_vungleCallback);
    _vungleCallback = nullptr;
    MessageBridge::removeHandler(kGroup, "showVungleAdsComplete");
    bool isMap = value.getType() == eng::Value::Type::MAP;
    eng::ValueMap params = paramsOf(value);
    bool completed = isMap && params["isComplete"].asBool();
    Rklog::i(completed ? "video complete" : "video not complete");
    if (isMap && callback) callback(completed, hostAmount(params, "rewardValue"));
}
