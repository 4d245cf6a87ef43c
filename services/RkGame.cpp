// The remote configuration: request, completion, reply application and the cached fallback reply.
#include "services/RkGame.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <stdexcept>

#include "engine/io/JsonDepth.h"
#include "engine/io/UserDefault.h"
#include "engine/network/HttpClient.h"
#include "services/Config.h"
#include "services/RkAdsManager.h"
#include "services/RkAppsLinked.h"
#include "services/RkUtils.h"
#include "services/Rklog.h"

#ifndef DEADHOLM_REMOTE_CONFIG_URL
#define DEADHOLM_REMOTE_CONFIG_URL "https://config.deadholm.invalid/api/"
#endif
#ifndef DEADHOLM_REMOTE_CONFIG_API_KEY
#define DEADHOLM_REMOTE_CONFIG_API_KEY "7be9d3b1304da50b0e9c5ea5b3d6cd33"
#endif
#ifndef DEADHOLM_REMOTE_CONFIG_MAX_REPLY
// 1024 times 1024 is 1,048,576 bytes. The limit applies twice: to the download itself and to the
// text given to handleData, so an unpacked cached reply is held to it too.
#define DEADHOLM_REMOTE_CONFIG_MAX_REPLY (1024u * 1024u)
#endif

RkGame* RkGame::m_sIntance = nullptr;

namespace {

RkGame::Settings buildSettings() {
    return RkGame::Settings{DEADHOLM_REMOTE_CONFIG_URL, DEADHOLM_REMOTE_CONFIG_API_KEY,
                            DEADHOLM_REMOTE_CONFIG_MAX_REPLY};
}

// Formats twice: the first pass only measures, the second writes. With base "h/", key "k" and id
// "7" the text is 24 characters, so the buffer gets 25 to leave room for the terminator snprintf
// writes, and pop_back then drops that terminator. A formatting error gives an empty address.
std::string formatRequestUrl(const RkGame::Settings& settings) {
    const char* format = "%sgetdata/api_key=%s&id=%s";
    int needed = std::snprintf(nullptr, 0, format, settings.serverBaseUrl.c_str(), settings.apiKey.c_str(),
                               Config::APPSLINKED_ID.c_str());
    if (needed < 0) return "";
    std::string url(static_cast<std::size_t>(needed) + 1, '\0');
    std::snprintf(&url[0], url.size(), format, settings.serverBaseUrl.c_str(), settings.apiKey.c_str(),
                  Config::APPSLINKED_ID.c_str());
    url.pop_back();
    return url;
}

// Changes the field only for a real JSON true or false. A missing member, 1 or "true" leaves the
// value it had, which may come from an earlier reply.
void readFlag(const rapidjson::Value& object, const char* name, bool& field) {
    auto member = object.FindMember(name);
    if (member != object.MemberEnd() && member->value.IsBool()) field = member->value.GetBool();
}

std::string compactJson(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

// Built at the first call and then shared by reference, so a change made through it lasts until
// restoreSettings.
RkGame::Settings& RkGame::settings() {
    static Settings current = buildSettings();
    return current;
}

void RkGame::restoreSettings() {
    settings() = buildSettings();
}

RkGame* RkGame::getInstance() {
    if (!m_sIntance) m_sIntance = new RkGame();
    return m_sIntance;
}

void RkGame::destroyInstance() {
    delete m_sIntance;
    m_sIntance = nullptr;
}

// The address is fixed here, so a later change to the base URL or key needs a new instance. The
// size limit is read afresh at each use instead.
RkGame::RkGame() {
    Rklog::setEnabled(Config::SHOW_LOG);
    requestUrl = formatRequestUrl(settings());
}

RkGame::~RkGame() = default;

void RkGame::requestData() {
    auto* request = new eng::HttpRequest();
    request->setRequestType(eng::HttpRequest::Type::GET);
    request->setUrl(requestUrl);
    // The completion looks the singleton up when it runs, so it never reaches a dropped instance.
    request->setResponseCallback([](eng::HttpClient* client, eng::HttpResponse* response) {
        RkGame::getInstance()->onHttpRequestCompleted(client, response);
    });
    // onHttpRequestCompleted compares this tag before it applies a reply, so both places must use
    // the same constant.
    request->setTag(kRequestTag);
    request->setMaxResponseSize(settings().maxReplyBytes);
    eng::HttpClient::getInstance()->send(request);
    // Gives back the reference that came with new; the pointer must not be used after this.
    request->release();
}

void RkGame::onHttpRequestCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    if (!response) {
        // A value no HTTP status can have, so a missing response can be told from a server's
        // answer.
        lastResponseCode = kNoResponse;
        return;
    }
    eng::HttpRequest* request = response->getHttpRequest();
    std::string tag = request ? request->getTag() : std::string();
    if (!tag.empty()) Rklog::i("%s completed", tag.c_str());
    long code = response->getResponseCode();
    lastResponseCode = static_cast<int>(code);
    Rklog::i("response code: %ld", code);
    if (!response->isSucceed()) {
        Rklog::e("response failed error buffer: %s", response->getErrorBuffer().c_str());
        // A failed request goes through the same handleData path as a fresh reply, just with the
        // stored text.
        applyCachedReply();
        return;
    }
    if (tag == kRequestTag) handleData(response->getResponseDataString());
    // This check only writes a log line; no reference is taken or released here.
    if (request && request->getReferenceCount() != 2) {
        Rklog::i("request ref count not 2, is %d", static_cast<int>(request->getReferenceCount()));
    }
}

void RkGame::applyCachedReply() {
    std::string stored = eng::UserDefault::getInstance()->getStringForKey(kCacheKey, "");
    std::string text = RkUtils::getInstance()->deCompress(stored);
    // An empty store is normal before the first good reply and is not logged. Stored text that
    // unpacks to nothing is damaged, so it is.
    if (!stored.empty() && text.empty()) Rklog::e("cached configuration reply is unreadable; ignored");
    handleData(text);
}

bool RkGame::handleData(const std::string& text) {
    // Every refusal comes before the hand-over below, so a rejected text leaves the settings, the
    // other services and the cache as they were. A text of exactly the limit passes.
    if (text.size() > settings().maxReplyBytes) {
        Rklog::e("configuration reply of %zu bytes is over the limit; ignored", text.size());
        return false;
    }
    rapidjson::Document document;
    eng::JsonDepth::Parse parsed = eng::JsonDepth::parse(document, text);
    if (parsed == eng::JsonDepth::Parse::TooDeep) {
        Rklog::e("%s", eng::JsonDepth::refusal("configuration reply").c_str());
        return false;
    }
    if (parsed != eng::JsonDepth::Parse::Parsed || !document.IsObject()) {
        // Empty text is what applyCachedReply passes when nothing usable is stored, so it is
        // refused without an error line.
        if (!text.empty()) Rklog::e("configuration reply is not a JSON object; ignored");
        return false;
    }
    // The reply is outside input and may be large: only its size goes to the log.
    Rklog::i("Http Test, dump data: %zu bytes", text.size());
    // Both services get the whole reply, even when it has no "customjson" object.
    RkAdsManager::getInstance()->handleAppData(text);
    RkAppsLinked::getInstance()->handleAppData(text);

    auto custom = document.FindMember("customjson");
    if (custom != document.MemberEnd() && custom->value.IsObject()) {
        const rapidjson::Value& settingsObject = custom->value;
        readFlag(settingsObject, "isRewardReview", isRewardReview);
        readFlag(settingsObject, "isAppflyer", isAppflyer);
        readFlag(settingsObject, "isRewardMoreGame", isRewardMoreGame);
        readFlag(settingsObject, "isUseAdmob", isUseAdmob);
        readFlag(settingsObject, "isRewardMoreGameNative", isRewardMoreGameNative);
        auto inters = settingsObject.FindMember("numberShowInters");
        // 3 is taken, but "3" or 3.5 is not; the count then keeps its earlier value, at first -1.
        if (inters != settingsObject.MemberEnd() && inters->value.IsInt())
            numberShowInters = inters->value.GetInt();
        auto admob = settingsObject.FindMember("isUseAdmob");
        // Looked up again rather than passing on the isUseAdmob field, so that a reply without the
        // flag does not push the field's old or start value to the ads service. It runs after
        // handleAppData and so has the later word.
        if (admob != settingsObject.MemberEnd() && admob->value.IsBool()) {
            RkAdsManager::getInstance()->setUseAdmob(admob->value.GetBool());
        }
        customJson = compactJson(settingsObject);
    }
    // A reply taken from the cache passes here too and is simply stored again.
    storeReply(text);
    return true;
}

void RkGame::storeReply(const std::string& text) {
    try {
        // The text is compressed before the store is touched, so a throw leaves the old entry
        // whole.
        eng::UserDefault::getInstance()->setStringForKey(kCacheKey, RkUtils::getInstance()->compress(text));
    } catch (const std::runtime_error& error) {
        // The earlier cached reply stays; the settings just applied hold for this run.
        Rklog::e("configuration reply not cached: %s", error.what());
    }
}
