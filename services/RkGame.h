// The remote configuration: one GET to the configuration server, its "customjson" settings, and the
// last good reply kept compressed in the key-value store as the fallback for a failed request.
#pragma once

#include <cstddef>
#include <string>

namespace eng {
class HttpClient;
class HttpResponse;
}  // namespace eng

class RkGame {
public:
    // Where the configuration comes from. The defaults come from the build (-D definitions); the runner or
    // a test may change them before the singleton is first made, which is when the address is built.
    struct Settings {
        // Scheme, host and a path ending in "/"; the request path is appended as it is.
        std::string serverBaseUrl;
        // Sent in the request path; never written to a log.
        std::string apiKey;
        // A longer reply (from the server or from the cache) is refused.
        std::size_t maxReplyBytes;
    };
    static Settings& settings();
    static void restoreSettings();

    static constexpr const char* kRequestTag = "rk_moregame_data";
    static constexpr const char* kCacheKey = "osaobekolac";
    static constexpr int kNoResponse = -1008;

    static RkGame* getInstance();
    // Drops the singleton so that the next getInstance starts from the start values (a restart, for
    // tests). Responses still under way reach the next instance.
    static void destroyInstance();
    virtual ~RkGame();

    // Sends the request; the reply is handled on the main thread by onHttpRequestCompleted.
    void requestData();
    void onHttpRequestCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    // Applies a reply text: true when it was a JSON object (hand-over, settings, cache), false otherwise,
    // and then nothing changes.
    bool handleData(const std::string& text);

    int lastResponseCode = 0;
    bool isRewardReview = false;
    bool isAppflyer = false;
    bool isRewardMoreGame = false;
    bool isUseAdmob = false;
    bool isRewardMoreGameNative = false;
    int numberShowInters = -1;
    std::string customJson;
    std::string requestUrl;

private:
    RkGame();
    void applyCachedReply();
    void storeReply(const std::string& text);

    static RkGame* m_sIntance;
};
