// Direct questions and actions put to the host by static calls: ad readiness, device facts,
// notifications, remote settings, native ads, the offer wall and store pages.
#include "services/RkPlatform.h"

#include <cstdlib>
#include <ctime>

#include "engine/io/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/UrlOpener.h"
#include "host/HostClasses.h"
#include "host/HostMethods.h"
#include "services/Config.h"
#include "services/RkAdsManager.h"

using host::HostMethods;

namespace {

// Takes the class because yes-or-no questions go to several host classes, while askText below
// always asks the utilities class. The signature constant must describe the host method exactly:
// here no arguments and a boolean result.
bool askFlag(const char* classPath, const char* name) {
    return HostMethods::callStaticBooleanMethod(classPath, name, host::kSigBool, {}, false);
}

std::string askText(const char* name) {
    return HostMethods::callStaticStringMethod(host::kUtilsClass, name, host::kSigString, {}, "");
}

}  // namespace

RkPlatform* RkPlatform::m_sIntance = nullptr;

RkPlatform* RkPlatform::getInstance() {
    if (!m_sIntance) m_sIntance = new RkPlatform();
    return m_sIntance;
}

void RkPlatform::destroyInstance() {
    delete m_sIntance;
    m_sIntance = nullptr;
}

RkPlatform::RkPlatform() {
    // Seeds the C library's rand for the whole process, not just this class. RkUtils does the same
    // in its constructor, so whichever singleton is made later restarts the sequence.
    std::srand(static_cast<unsigned>(eng::Clock::time()));
}

RkPlatform::~RkPlatform() = default;

bool RkPlatform::isRewardAdReady() {
    return askFlag(host::kUtilsClass, "isRewardAdReady");
}

// The braces hold the argument list, which must agree in number, type and order with the signature
// constant beside it.
bool RkPlatform::isMopubRewardAdReady(const std::string& unitId) {
    return HostMethods::callStaticBooleanMethod(host::kAdsClass, "isMopubRewardAdReady",
                                                host::kSigStringToBool, {unitId}, false);
}

bool RkPlatform::isIntersAdReady() {
    // The host's name for this differs from the C++ one, as it does in some other calls here.
    // Renaming the C++ method is harmless, but changing the text breaks the lookup.
    return askFlag(host::kAdsClass, "isIntersReady");
}

bool RkPlatform::isAppInstalled(const std::string& packageId) {
    return HostMethods::callStaticBooleanMethod(host::kUtilsClass, "isAppInstalled", host::kSigStringToBool,
                                                {packageId}, false);
}

bool RkPlatform::isLoggedInFacebook() {
    return askFlag(host::kUtilsClass, "isLoggedIn");
}

bool RkPlatform::isNetworkAvailable() {
    return askFlag(host::kUtilsClass, "isNetworkAvailable");
}

std::string RkPlatform::getDeviceId() {
    // An empty answer is not kept, so a call made before the host knows the id does not fix an
    // empty one. RkUtils::getDeviceId ends here too and shares the kept value.
    if (_deviceId.empty()) _deviceId = askText("getDeviceId");
    return _deviceId;
}

std::string RkPlatform::getCountryCode() {
    return askText("getCountryCode");
}

std::string RkPlatform::getBuildVersion() {
    return askText("getBuildVersion");
}

std::string RkPlatform::adkh() {
    return askText("getBuildName");
}

// The message comes first and then the two numbers, in the order the host method takes them.
void RkPlatform::showNotification(const std::string& message, int first, int second) {
    HostMethods::callStaticVoidMethod(host::kNotificationClass, "showNotification", host::kSigNotification,
                                      {message, first, second});
}

void RkPlatform::cancelNotification(int id) {
    HostMethods::callStaticVoidMethod(host::kNotificationClass, "cancelLocalNotification",
                                      host::kSigIntToVoid, {id});
}

// 0.0 is also a possible setting, so the result alone does not tell a real zero from a host
// without the method. The text and boolean versions have the same limit with "" and false.
double RkPlatform::fbremote_getDouble(const std::string& key) {
    return HostMethods::callStaticDoubleMethod(host::kFireBaseClass, "getDouble", host::kSigStringToDouble,
                                               {key}, 0.0);
}

std::string RkPlatform::fbremote_getString(const std::string& key) {
    return HostMethods::callStaticStringMethod(host::kFireBaseClass, "getString", host::kSigStringToString,
                                               {key}, "");
}

bool RkPlatform::fbremote_getBoolean(const std::string& key) {
    return HostMethods::callStaticBooleanMethod(host::kFireBaseClass, "getBoolean", host::kSigStringToBool,
                                                {key}, false);
}

bool RkPlatform::fbremote_isLoadedSuccess() {
    return askFlag(host::kFireBaseClass, "isLoadedSuccess");
}

// Returns nothing about the outcome; fbremote_isLoadedSuccess is the separate question for that.
void RkPlatform::fbremote_fetchAndActive() {
    HostMethods::callStaticVoidMethod(host::kFireBaseClass, "fetchAndActivate", host::kSigVoid);
}

void RkPlatform::showOfferWall() {
    HostMethods::callStaticVoidMethod(host::kAdsClass, "showOfferWall", host::kSigVoid);
}

void RkPlatform::setNativeAdVisible(bool visible, const std::string& name) {
    // Show and hide are two host methods with one signature, so only the name is chosen: false
    // with "menu" calls hideNativeAds for "menu".
    HostMethods::callStaticVoidMethod(host::kAdsClass, visible ? "showNativeAds" : "hideNativeAds",
                                      host::kSigStringToVoid, {name});
}

void RkPlatform::loadNativeAd(const std::string& name) {
    HostMethods::callStaticVoidMethod(host::kAdsClass, "loadNativeAds", host::kSigStringToVoid, {name});
}

void RkPlatform::rate() {
    openOtherApp(Config::GAME_PACKAGE_NAME);
}

// The id is appended without escaping, so it must be a plain package name such as
// "com.example.game".
std::string RkPlatform::storePageUri(const std::string& packageId) {
    return "market://details?id=" + packageId;
}

void RkPlatform::openOtherApp(const std::string& packageId) {
    // The market scheme needs an app on the device that handles it. When opening fails there is
    // only a log line, and neither the caller nor rate is told.
    if (!eng::UrlOpener::open(storePageUri(packageId))) {
        eng::log("RkPlatform: the store page could not be opened");
    }
}

void RkPlatform::callBackToC(const eng::Value& value, const std::string& name) {
    // The name must match exactly, including case. The value is passed on unchecked, and the null
    // node means there is no scene node behind this call.
    if (name == "loadNativeSuccess") RkAdsManager::getInstance()->loadNativeSuccess(nullptr, value);
}
