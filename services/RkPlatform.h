// Direct questions and actions put to the host by static calls: ad readiness, device facts,
// notifications, remote settings, native ads, the offer wall and store pages.
#pragma once

#include <string>

#include "engine/base/Value.h"

class RkPlatform {
public:
    static RkPlatform* getInstance();
    // Drops the singleton; the next getInstance makes a fresh one, as a new process would.
    static void destroyInstance();
    virtual ~RkPlatform();

    // Each asks the host at every call; a host without the method gives false, 0.0 or an empty text.
    bool isRewardAdReady();
    bool isMopubRewardAdReady(const std::string& unitId);
    bool isIntersAdReady();
    bool isAppInstalled(const std::string& packageId);
    bool isLoggedInFacebook();
    bool isNetworkAvailable();
    // Asks the host until it gives a non-empty id, which is then kept.
    std::string getDeviceId();
    std::string getCountryCode();
    std::string getBuildVersion();
    // The build name.
    std::string adkh();

    void showNotification(const std::string& message, int first, int second);
    void cancelNotification(int id);

    double fbremote_getDouble(const std::string& key);
    std::string fbremote_getString(const std::string& key);
    bool fbremote_getBoolean(const std::string& key);
    bool fbremote_isLoadedSuccess();
    void fbremote_fetchAndActive();

    void showOfferWall();
    void setNativeAdVisible(bool visible, const std::string& name);
    void loadNativeAd(const std::string& name);

    // The game's own store page, "market://details?id=" and Config::GAME_PACKAGE_NAME.
    void rate();
    // The store page of another package.
    void openOtherApp(const std::string& packageId);
    // "market://details?id=" followed by the package id.
    static std::string storePageUri(const std::string& packageId);

    // Hands a "loadNativeSuccess" value to the ads service as if the host had replied; any other name
    // does nothing.
    void callBackToC(const eng::Value& value, const std::string& name);

private:
    static RkPlatform* m_sIntance;
    RkPlatform();
    std::string _deviceId;
};
