// Cross-promotion list: parsing of "otherapp", the image cache, the choice of an app, rewards and links.
#include "services/RkAppsLinked.h"

#include <rapidjson/document.h>

#include <cctype>
#include <cstdio>

#include "engine/designer/DesignerLoader.h"
#include "engine/designer/Timeline.h"
#include "engine/io/FileUtils.h"
#include "engine/io/JsonDepth.h"
#include "engine/io/Log.h"
#include "engine/io/UserDefault.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Director.h"
#include "engine/platform/RandomEngine.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/TextureCache.h"
#include "services/Config.h"
#include "services/RkGame.h"
#include "services/RkPlatform.h"
#include "services/Rklog.h"

#ifndef DEADHOLM_ATTRIBUTION_URL
// Turns the "otherapp" text into shared records and caches their pictures in the writable folder.
// handleAppData fills apps and calls downloadImage; the HTTP callback leads to
// onDownloadImageCompleted, which passes the bytes to saveImageToMemory under the name kept in the
// request's tag. Later the views ask for files by address, and the choice methods pick among apps
// that are not installed. File names and package ids are checked before they become part of a
// path, link or key. The counters and dataHandled tie the list and its downloads together for
// isLoadedComplete.
#define DEADHOLM_ATTRIBUTION_URL "https://app.appsflyer.com"
#endif
#ifndef DEADHOLM_PROMO_MAX_IMAGE
// 4 * 1024 * 1024 = 4194304 bytes; a build may define its own limit, as it may the address above.
#define DEADHOLM_PROMO_MAX_IMAGE (4u * 1024u * 1024u)
#endif

RkAppsLinked* RkAppsLinked::m_sIntance = nullptr;

namespace {

// Shared by image file names and package ids.
constexpr std::size_t kMaxNameLength = 255;
// Shorter addresses, such as "", are passed over without the error line that downloadImage would
// log.
constexpr std::size_t kMinUrlLength = 6;

// Used for the first value and for restoreSettings, so both give the same defaults.
RkAppsLinked::Settings buildSettings() {
    return RkAppsLinked::Settings{DEADHOLM_ATTRIBUTION_URL, DEADHOLM_PROMO_MAX_IMAGE};
}

std::string uploadPrefix() {
    // The folder is appended directly, so the base address has to bring its own trailing slash.
    return RkGame::settings().serverBaseUrl + "data/upload/";
}

// Only text is lowered, so tail must be given in lower case: "ICON.PNG" matches ".png", but
// nothing could match ".PNG".
bool endsWithNoCase(const std::string& text, const std::string& tail) {
    if (text.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[text.size() - tail.size() + i]);
        if (std::tolower(c) != tail[i]) return false;
    }
    return true;
}

// A name that stays a single image file inside the writable folder: it can neither climb out of it,
// reach into a subfolder, nor replace the key-value store or the save file kept beside the images.
bool isPlainImageName(const std::string& name) {
    // Two dots in a row are refused anywhere, even in a harmless "a..png".
    if (name.empty() || name.size() > kMaxNameLength || name.find("..") != std::string::npos) return false;
    // Read as unsigned, so the bytes of UTF-8 letters (0x80 and up) do not turn negative and fail
    // the control character test.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    }
    return endsWithNoCase(name, ".png") || endsWithNoCase(name, ".jpg") || endsWithNoCase(name, ".jpeg");
}

// The cast matters: isalnum is undefined for negative values, which a plain char can hold.
bool isIdCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// A dotted package id such as "com.maker.game": it goes into store and attribution links and into the
// key-value store's reward keys, so nothing else may pass.
bool isValidPackageId(const std::string& id) {
    if (id.empty() || id.size() > kMaxNameLength || !std::isalpha(static_cast<unsigned char>(id[0])))
        return false;
    bool sawDot = false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        if (id[i] == '.') {
            // Refuses a trailing or doubled dot, as in "com.game." or "com..game". A leading dot
            // already failed the letter test above.
            if (i + 1 == id.size() || id[i + 1] == '.') return false;
            sawDot = true;
        } else if (!isIdCharacter(id[i])) {
            return false;
        }
    }
    // A single word such as "game" passes every character test but is still refused here.
    return sawDot;
}

std::string percentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Works byte by byte: a space (0x20) becomes "%20", and a two-byte UTF-8 letter C3 A9 becomes
    // "%C3%A9".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string stringMember(const rapidjson::Value& object, const char* name) {
    // The member must exist, since RapidJSON does not allow operator[] on a missing name;
    // isCompleteApp is called first for that reason. A value of another type, such as null, gives
    // "".
    const rapidjson::Value& value = object[name];
    return value.IsString() ? std::string(value.GetString(), value.GetStringLength()) : std::string();
}

// All six members must be present, but only the id and the name must be strings. An entry whose
// "moreicon" is null is therefore kept with an empty icon address. "packege" is the key as the
// list spells it, so correcting it here would drop every entry.
bool isCompleteApp(const rapidjson::Value& element) {
    if (!element.IsObject()) return false;
    for (const char* member :
         {"packege", "name", "interstitial", "interstitial_2", "moreicon", "moreicon_2"}) {
        if (!element.HasMember(member)) return false;
    }
    return element["packege"].IsString() && element["name"].IsString();
}

}  // namespace

RkAppsLinked::Settings& RkAppsLinked::settings() {
    // Built on first use and returned by reference, so a change made through it holds until
    // restoreSettings.
    static Settings current = buildSettings();
    return current;
}

void RkAppsLinked::restoreSettings() {
    settings() = buildSettings();
}

RkAppsLinked* RkAppsLinked::getInstance() {
    if (!m_sIntance) m_sIntance = new RkAppsLinked();
    return m_sIntance;
}

void RkAppsLinked::destroyInstance() {
    delete m_sIntance;
    m_sIntance = nullptr;
}

RkAppsLinked::RkAppsLinked() {
    eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // Read once, when the singleton is made. It decides which interstitial address is kept and
    // which designer folder is used; a square screen counts as portrait.
    landscape = static_cast<int>(visible.width) > static_cast<int>(visible.height);
}

RkAppsLinked::~RkAppsLinked() = default;

// ---- List ----------------------------------------------------------------------------------------------

void RkAppsLinked::handleAppData(const std::string& text) {
    // Cleared before parsing, so text that cannot be used leaves an empty list rather than the old
    // one. appCount starts at -1 and becomes 0 here, which tells "no list yet" from "no apps".
    apps.clear();
    appCount = 0;
    rapidjson::Document document;
    eng::JsonDepth::Parse parsed = eng::JsonDepth::parse(document, text);
    if (parsed == eng::JsonDepth::Parse::TooDeep) {
        Rklog::e("%s", eng::JsonDepth::refusal("app list").c_str());
        return;
    }
    // These cases end without a log line, unlike text nested too deeply or an "otherapp" of the
    // wrong type.
    if (parsed != eng::JsonDepth::Parse::Parsed || !document.IsObject() || !document.HasMember("otherapp"))
        return;
    const rapidjson::Value& list = document["otherapp"];
    if (!list.IsArray()) {
        Rklog::e("otherapp is not an array");
        return;
    }
    for (const rapidjson::Value& element : list.GetArray()) {
        if (!isCompleteApp(element)) continue;
        auto app = std::make_shared<RkAppData>();
        app->interstitialUrl = stringMember(element, landscape ? "interstitial" : "interstitial_2");
        app->iconUrl = stringMember(element, "moreicon");
        app->icon2Url = stringMember(element, "moreicon_2");
        app->package = stringMember(element, "packege");
        app->name = stringMember(element, "name");
        // Tested before the record is stored or a download starts, so a refused entry leaves no
        // trace in apps and costs no request.
        if (!isValidPackageId(app->package)) {
            Rklog::e("promoted app skipped: its package id is not a plain dotted id");
            continue;
        }
        ++appCount;
        apps.push_back(app);
        // The order counts because downloads are capped: with nothing cached, the three pictures
        // of two apps already fill the six places. The icon comes first.
        for (const std::string* url : {&app->iconUrl, &app->interstitialUrl, &app->icon2Url}) {
            if (url->size() >= kMinUrlLength) downloadImage(*url);
        }
    }
    // Set while images may still be loading, which is why isLoadedComplete also looks at
    // downloadsInFlight.
    dataHandled = true;
}

// ---- Images --------------------------------------------------------------------------------------------

std::string RkAppsLinked::getFileNameFromUrl(const std::string& url) const {
    std::string prefix = uploadPrefix();
    // An address no longer than the prefix has no file name after it. Past the prefix, "a.png" is
    // accepted, while "x/a.png" and "a.png?v=2" give "".
    if (url.size() <= prefix.size() || url.compare(0, prefix.size(), prefix) != 0) return "";
    std::string name = url.substr(prefix.size());
    return isPlainImageName(name) ? name : "";
}

bool RkAppsLinked::isFileExist(const std::string& fileName) const {
    // Also turns away the empty name, so getFilePathFromUrl can pass on a failed lookup without
    // testing it.
    if (!isPlainImageName(fileName)) return false;
    auto* files = eng::FileUtils::getInstance();
    return files->isFileExist(files->getWritablePath() + fileName);
}

std::string RkAppsLinked::getFilePathFromUrl(const std::string& url) const {
    std::string name = getFileNameFromUrl(url);
    if (!isFileExist(name)) return "";
    return eng::FileUtils::getInstance()->getWritablePath() + name;
}

eng::Sprite* RkAppsLinked::getSpriteFromUrl(const std::string& url) const {
    // Works from the cached file alone; a picture that has not been downloaded gives nullptr and
    // starts no request.
    std::string path = getFilePathFromUrl(url);
    if (path.empty()) return nullptr;
    eng::Sprite* sprite = eng::Sprite::create(path);
    // A newer file under the same name must be read again next time.
    eng::TextureCache::getInstance()->removeTextureForKey(path);
    return sprite;
}

void RkAppsLinked::downloadImage(const std::string& url) {
    std::string name = getFileNameFromUrl(url);
    if (name.empty()) {
        Rklog::e("image skipped: its address is not a plain image file under the upload folder");
        return;
    }
    // Presence is enough: the file is neither compared with the server's copy nor fetched again,
    // and it counts as ready at once.
    if (isFileExist(name)) {
        ++imagesReady;
        Rklog::v("%s image is exist", name.c_str());
        return;
    }
    // Images over the cap are not queued; they need another call to downloadImage.
    if (downloadsInFlight >= kMaxDownloadsInFlight) return;
    // Counted before sending and taken back first thing in onDownloadImageCompleted, so each
    // request sent must reach that callback for the count to return to zero.
    ++downloadsInFlight;
    auto* request = new eng::HttpRequest();
    request->setRequestType(eng::HttpRequest::Type::GET);
    request->setUrl(url);
    // The tag carries the cache name to the callback, where it becomes the name of the saved file.
    request->setTag(name);
    request->setMaxResponseSize(settings().maxImageBytes);
    request->setResponseCallback([](eng::HttpClient* client, eng::HttpResponse* response) {
        RkAppsLinked::getInstance()->onDownloadImageCompleted(client, response);
    });
    eng::HttpClient::getInstance()->send(request);
    // Drops the reference that came with new; the callback reaches the request through its
    // response.
    request->release();
}

void RkAppsLinked::onDownloadImageCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    // Comes before every early return, so a failed download frees its place too.
    --downloadsInFlight;
    dataHandled = true;
    if (!response) {
        // Gives "no response at all" its own value, -1008, apart from HTTP status codes.
        lastResponseCode = kNoResponse;
        return;
    }
    eng::HttpRequest* request = response->getHttpRequest();
    std::string tag = request ? request->getTag() : std::string();
    if (!tag.empty()) Rklog::i("load %s completed", tag.c_str());
    lastResponseCode = static_cast<int>(response->getResponseCode());
    // Nothing is written on failure, so the file stays absent and a later downloadImage may try
    // again.
    if (!response->isSucceed()) {
        Rklog::e("response failed");
        Rklog::e("error buffer: %s", response->getErrorBuffer().c_str());
        return;
    }
    ++imagesReady;
    saveImageToMemory(response->getResponseData(), tag);
    if (request && request->getReferenceCount() != 2) {
        eng::log("request ref count not 2, is %d", static_cast<int>(request->getReferenceCount()));
    }
}

void RkAppsLinked::saveImageToMemory(const std::vector<char>& data, const std::string& fileName) {
    // Checked again because the name arrives through the request's tag; it is empty when the
    // response has no request.
    if (!isPlainImageName(fileName)) {
        Rklog::e("image not saved: not a plain image file name");
        return;
    }
    eng::Image image;
    // The bytes must decode as an image before a file is written. Otherwise an error page sent
    // with a success status would stay in the folder, and isFileExist would take it for a cached
    // picture.
    if (!image.initWithImageData(reinterpret_cast<const unsigned char*>(data.data()), data.size())) {
        Rklog::e("Error create file from data");
        return;
    }
    if (!image.saveToFile(eng::FileUtils::getInstance()->getWritablePath() + fileName, false)) {
        Rklog::e("image %s could not be saved", fileName.c_str());
    }
}

// ---- Choice --------------------------------------------------------------------------------------------

std::vector<int> RkAppsLinked::candidates(bool needInterstitial) const {
    // Holds positions in apps, in list order, so they are only good until handleAppData rebuilds
    // the list.
    std::vector<int> found;
    for (std::size_t i = 0; i < apps.size(); ++i) {
        const RkAppData& app = *apps[i];
        if (needInterstitial && app.interstitialUrl.empty()) continue;
        if (!isAppInstalled(app)) found.push_back(static_cast<int>(i));
    }
    return found;
}

// The first candidate wins 51 draws out of 101; the others share the rest evenly.
int RkAppsLinked::chooseAmong(const std::vector<int>& found, bool logFirst) const {
    if (found.empty()) return -1;
    int r = eng::RandomEngine::uniformInt(0, 100);
    // The size test also protects the last draw, whose range would be 1 to 0 with a single
    // candidate.
    if (r < 51 || found.size() == 1) {
        if (logFirst) Rklog::v("get app with name: %s", apps[found[0]]->name.c_str());
        return found[0];
    }
    // Starts at 1 to leave out the first. With three candidates the other two share 50 draws out
    // of 101, about 25 each.
    return found[eng::RandomEngine::uniformInt(1, static_cast<int>(found.size()) - 1)];
}

RkAppsLinked::AppPtr RkAppsLinked::getAppData() {
    std::vector<int> found = candidates(false);
    // Logs every candidate here, so chooseAmong is told not to log the first one a second time.
    for (int index : found) Rklog::v("get app with name: %s", apps[index]->name.c_str());
    int chosen = chooseAmong(found, false);
    return chosen < 0 ? nullptr : apps[chosen];
}

int RkAppsLinked::getRandomAppIndex() {
    // Gives -1 when every app is installed or the list is empty; getAppDataAt turns that into
    // nullptr.
    return chooseAmong(candidates(false), true);
}

int RkAppsLinked::getRandomAppIndexInter() {
    // Only asks for an interstitial address; the picture itself may not be in the cache yet.
    return chooseAmong(candidates(true), true);
}

bool RkAppsLinked::isAppInstalled(const RkAppData& app) const {
    return RkPlatform::getInstance()->isAppInstalled(app.package);
}

RkAppsLinked::AppPtr RkAppsLinked::getAppDataAt(int index) const {
    if (index < 0 || index >= getTotalAppLink()) return nullptr;
    return apps[index];
}

RkAppsLinked::AppPtr RkAppsLinked::getAppDataByPackageName(const std::string& package) const {
    for (const AppPtr& app : apps) {
        // With duplicate package ids, the first in list order is returned.
        if (app->package == package) return app;
    }
    return nullptr;
}

// ---- Rewards, files and links --------------------------------------------------------------------------

void RkAppsLinked::setReceivedRewardApp(const std::string& package, bool received) {
    // The key is the id with "received" joined on, such as "com.maker.gamereceived".
    // isReceivedRewardApp builds the same key, so changing one alone would lose the stored
    // rewards.
    eng::UserDefault::getInstance()->setBoolForKey(package + "received", received);
}

bool RkAppsLinked::isReceivedRewardApp(const std::string& package, bool defaultValue) const {
    return eng::UserDefault::getInstance()->getBoolForKey(package + "received", defaultValue);
}

std::string RkAppsLinked::orientationFolder() const {
    // The folder names are asset paths and must match the assets letter for letter, spelling
    // included.
    return landscape ? "tarvik/lanscape/" : "tarvik/portrait/";
}

eng::Node* RkAppsLinked::createNodeWithResolution(const std::string& fileName) const {
    return eng::DesignerLoader::createNode(orientationFolder() + fileName);
}

eng::Timeline* RkAppsLinked::creatTimeLineWithResolution(const std::string& fileName) const {
    return eng::DesignerLoader::createTimeline(orientationFolder() + fileName);
}

std::string RkAppsLinked::getAppLinkUrl(const RkAppData& app) const {
    // Checked here as well as in handleAppData, because a caller may pass a record that never went
    // through the list.
    if (!isValidPackageId(app.package)) return "";
    if (RkGame::getInstance()->isAppflyer) {
        // Only the app name needs encoding: a valid package id holds nothing but letters, digits,
        // underscores and dots.
        return settings().attributionBaseUrl + "/" + app.package + "?pid=" + percentEncode(Config::APP_NAME);
    }
    return "market://details?id=" + app.package;
}

void RkAppsLinked::openOtherApp(const RkAppData& app) {
    // Built even for an installed app, so that a malformed id is stopped before either way of
    // opening.
    std::string link = getAppLinkUrl(app);
    if (link.empty()) {
        Rklog::e("promoted app not opened: its package id is not a plain dotted id");
        return;
    }
    if (isAppInstalled(app)) {
        RkPlatform::getInstance()->openOtherApp(app.package);
    } else {
        eng::UrlOpener::open(link);
    }
}

bool RkAppsLinked::isLoadedComplete() const {
    return (dataHandled && downloadsInFlight == 0) || lastResponseCode == -1 ||
           RkGame::getInstance()->lastResponseCode == -1;
}
