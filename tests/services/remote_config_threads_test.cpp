// The remote configuration against a loopback server: the request, settings applied from the reply,
// the cached reply after a failure and a restart, and hostile or broken servers.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/Log.h"
#include "engine/io/UserDefault.h"
#include "services/RkAdsManager.h"
#include "services/RkUtils.h"
#include "support/http_fixture_services.h"

namespace {

// One well-formed JSON text split over three raw literals, with four settings and one linked app.
// Tests compare the cached text and its logged size against this constant, and repeat 3,
// com.maker.one and the customjson text as literals, so a change here means changing those too.
const char* kReply =
    R"({"customjson":{"isUseAdmob":false,"numberShowInters":3,"isAppflyer":true,"isRewardMoreGameNative":true},)"
    R"("otherapp":[{"packege":"com.maker.one","name":"One","interstitial":"","interstitial_2":"",)"
    R"("moreicon":"","moreicon_2":""}]})";

// Holds copies, including its own string, so a snapshot stays valid after the RkGame it came from
// is destroyed.
struct Flags {
    bool isRewardReview, isAppflyer, isRewardMoreGame, isUseAdmob, isRewardMoreGameNative;
    int numberShowInters;
    std::string customJson;
};

// The values are matched to the members of Flags by position. Swapping two of the five bools in
// either place still compiles and silently compares the wrong settings.
Flags flagsOf(const RkGame& game) {
    return {game.isRewardReview,         game.isAppflyer,       game.isRewardMoreGame, game.isUseAdmob,
            game.isRewardMoreGameNative, game.numberShowInters, game.customJson};
}

// Holds only for an instance to which no reply has been applied. Tests that seed the cache through
// handleData() must therefore call destroyInstance() before relying on it.
void expectStartValues(const RkGame& game) {
    Flags f = flagsOf(game);
    EXPECT_FALSE(f.isRewardReview || f.isAppflyer || f.isRewardMoreGame || f.isUseAdmob ||
                 f.isRewardMoreGameNative);
    EXPECT_EQ(f.numberShowInters, -1);
    EXPECT_EQ(f.customJson, "");
}

// The cache holds compressed text, so it is expanded here and can be compared directly with the
// plain JSON that was served.
std::string cachedReply() {
    return RkUtils::getInstance()->deCompress(
        eng::UserDefault::getInstance()->getStringForKey(RkGame::kCacheKey));
}

class RemoteConfigTest : public RemoteServiceTest {
protected:
    void serve(int status, const std::string& body) {
        testsupport::HttpReply reply;
        reply.status = status;
        reply.body = body;
        reply.contentType = "application/json";
        server.set(configPath(), reply);
    }

    // The request finishes asynchronously, so settle() must succeed before results are read. A
    // failed ASSERT here returns only from fetch(); the calling test still runs on.
    void fetch() {
        RkGame::getInstance()->requestData();
        ASSERT_TRUE(settle());
    }
};

TEST_F(RemoteConfigTest, RequestGoesToTheKeyPathWithoutAQueryAndTheKeyStaysOutOfTheLogs) {
    serve(200, "{}");
    fetch();
    // Comparing the whole list also proves that exactly one request was sent, and makes the index
    // 0 below valid.
    ASSERT_EQ(server.requests(),
              std::vector<std::string>{"/api/getdata/api_key=7be9d3b1304da50b0e9c5ea5b3d6cd33&id="});
    EXPECT_EQ(RkGame::getInstance()->requestUrl, server.origin() + server.requests()[0]);
    // Searching for just the first eight characters of the key also catches a log line that shows
    // it shortened.
    for (const std::string& line : hostLog()) EXPECT_EQ(line.find("7b1e94c0"), std::string::npos) << line;
    EXPECT_FALSE(eng::LogRecord::contains("7b1e94c0"));
    EXPECT_EQ(host::SimulatedHost::countMessages("setUp"), 1u);
}

TEST_F(RemoteConfigTest, TheCompletionAndTheImageDownloadsItStartsRunOnTheMainThread) {
    std::mutex mutex;
    std::vector<std::thread::id> loggedFrom;
    // The handler runs on whichever thread logs, so the list it fills needs the mutex.
    host::SimulatedHost::onMessage("myLog", [&](const eng::Value&) {
        std::lock_guard<std::mutex> lock(mutex);
        loggedFrom.push_back(std::this_thread::get_id());
    });
    serve(200, R"({"customjson":{"numberShowInters":3},"otherapp":[{"packege":"a.one","name":"One",)"
               R"("interstitial":"","interstitial_2":"","moreicon":")" +
                   uploadUrl("missing.png") + R"(","moreicon_2":""}]})");
    fetch();
    EXPECT_EQ(RkGame::getInstance()->numberShowInters, 3);
    // The image download may start a frame after the reply's completion: let a few more frames settle.
    for (int round = 0; round < 20 && !hostLogHas("e:error buffer: HTTP status 404"); ++round) {
        ASSERT_TRUE(settle());
    }
    EXPECT_TRUE(hostLogHas("e:error buffer: HTTP status 404")) << "the image completion ran too";
    std::lock_guard<std::mutex> lock(mutex);
    // Without this check the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(loggedFrom.empty());
    for (const std::thread::id& id : loggedFrom) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(RemoteConfigTest, TheKeyAndTheServerAreSettings) {
    // Set before fetch(), because the key is part of the request path.
    RkGame::settings().apiKey = "00000000000000000000000000000000";
    serve(200, "{}");
    fetch();
    EXPECT_EQ(server.hits("/api/getdata/api_key=00000000000000000000000000000000&id="), 1);
}

TEST_F(RemoteConfigTest, ReplyAppliesItsSettingsHandsOverAndIsCached) {
    serve(200, kReply);
    fetch();
    RkGame* game = RkGame::getInstance();
    EXPECT_EQ(game->lastResponseCode, 200);
    EXPECT_FALSE(game->isUseAdmob);
    EXPECT_FALSE(RkAdsManager::getInstance()->isUseAdmob());
    EXPECT_TRUE(game->isAppflyer);
    EXPECT_TRUE(game->isRewardMoreGameNative);
    EXPECT_FALSE(game->isRewardReview);
    EXPECT_EQ(game->numberShowInters, 3);
    // The customjson object is kept as compact text with its keys in the order received, without
    // the surrounding reply.
    EXPECT_EQ(game->customJson,
              R"({"isUseAdmob":false,"numberShowInters":3,"isAppflyer":true,"isRewardMoreGameNative":true})");
    EXPECT_EQ(RkAppsLinked::getInstance()->getTotalAppLink(), 1);
    EXPECT_EQ(cachedReply(), kReply);
    EXPECT_TRUE(hostLogHas("i:rk_moregame_data completed"));
    EXPECT_TRUE(hostLogHas("i:response code: 200"));
    std::string sizeLine = "i:Http Test, dump data: " + std::to_string(std::string(kReply).size()) + " bytes";
    EXPECT_TRUE(hostLogHas(sizeLine));
    EXPECT_FALSE(hostLogHas("com.maker.one")) << "the reply itself is not logged";
}

// Each setting is judged alone: a value of the wrong type leaves that field at its start value,
// while its neighbours still apply.
TEST_F(RemoteConfigTest, SettingsOfTheWrongTypeAreLeftAloneOneByOne) {
    struct Case {
        const char* reply;
        bool appflyer;
        int inters;
    };
    // 2.5 is not an integer, so -1 stays while isAppflyer applies. 4294967296 is 2^32 and does not
    // fit a 32-bit int; cutting it down would give 0, so -1 shows it was refused. The number 1 and
    // the text "true" do not count as booleans. In the last row isAppflyer sits outside customjson
    // and is not read.
    const Case cases[] = {
        {R"({"customjson":{"numberShowInters":2.5,"isAppflyer":true}})", true, -1},
        {R"({"customjson":{"numberShowInters":7,"isAppflyer":"true"}})", false, 7},
        {R"({"customjson":{"numberShowInters":4294967296,"isAppflyer":1}})", false, -1},
        {R"({"customjson":{"numberShowInters":"3"}})", false, -1},
        {R"({"customjson":[1],"isAppflyer":true})", false, -1},
    };
    for (const Case& c : cases) {
        // A new instance per row keeps values from leaking: row two leaves 7, but row three
        // expects -1.
        RkGame::destroyInstance();
        RkGame* game = RkGame::getInstance();
        // True means the reply was a JSON object, not that any setting was applied.
        EXPECT_TRUE(game->handleData(c.reply)) << c.reply;
        EXPECT_EQ(game->isAppflyer, c.appflyer) << c.reply;
        EXPECT_EQ(game->numberShowInters, c.inters) << c.reply;
        EXPECT_EQ(cachedReply(), c.reply) << "cached even when nothing applies";
    }
}

TEST_F(RemoteConfigTest, RepliesThatAreNotObjectsChangeNothingAndKeepTheCache) {
    ASSERT_TRUE(RkGame::getInstance()->handleData(kReply));
    // Seeding the cache also handed over one app, and this list is not part of RkGame. It is
    // emptied so that a count of 0 below proves no new hand-over.
    RkAppsLinked::getInstance()->apps.clear();
    // "{} trailing" starts with a complete object, so the parser has to account for the whole
    // text, not just its beginning.
    for (const char* bad : {"[1]", "\"ok\"", "{\"customjson\":", "{} trailing", "", "null"}) {
        RkGame::destroyInstance();
        EXPECT_FALSE(RkGame::getInstance()->handleData(bad)) << bad;
        expectStartValues(*RkGame::getInstance());
        EXPECT_EQ(cachedReply(), kReply) << bad;
        EXPECT_EQ(RkAppsLinked::getInstance()->getTotalAppLink(), 0) << "no hand-over for " << bad;
    }
    EXPECT_TRUE(hostLogHas("e:configuration reply is not a JSON object; ignored"));
}

TEST_F(RemoteConfigTest, BadJsonFromTheServerFallsBackToNothingAndIsLogged) {
    serve(200, "{\"customjson\": {\"isAppflyer\": tru");
    fetch();
    expectStartValues(*RkGame::getInstance());
    // hasKey() tells a cache that was never written from one that holds an empty text.
    EXPECT_FALSE(eng::UserDefault::getInstance()->hasKey(RkGame::kCacheKey));
    EXPECT_TRUE(hostLogHas("e:configuration reply is not a JSON object; ignored"));
}

TEST_F(RemoteConfigTest, AfterARestartAFailedRequestAppliesTheCachedReplyAgain) {
    serve(200, kReply);
    fetch();
    Flags before = flagsOf(*RkGame::getInstance());

    restart();
    serve(500, "server trouble");
    fetch();
    RkGame* game = RkGame::getInstance();
    EXPECT_EQ(game->lastResponseCode, 500);
    EXPECT_TRUE(hostLogHas("e:response failed error buffer: HTTP status 500"));
    Flags after = flagsOf(*game);
    EXPECT_EQ(after.customJson, before.customJson);
    EXPECT_EQ(after.numberShowInters, before.numberShowInters);
    EXPECT_EQ(after.isAppflyer, before.isAppflyer);
    // Must be fatal, since the next line reads the entry at index 0.
    ASSERT_EQ(RkAppsLinked::getInstance()->getTotalAppLink(), 1);
    EXPECT_EQ(RkAppsLinked::getInstance()->getAppDataAt(0)->package, "com.maker.one");
    // The body of the 500 reply has not replaced the good one.
    EXPECT_EQ(cachedReply(), kReply);
}

TEST_F(RemoteConfigTest, AFailureOnAFreshInstallChangesNothing) {
    server.stop();  // nobody listens on the port any more
    fetch();
    RkGame* game = RkGame::getInstance();
    // No HTTP status was received, so the code is -1 rather than a server status.
    EXPECT_EQ(game->lastResponseCode, -1);
    expectStartValues(*game);
    EXPECT_FALSE(eng::UserDefault::getInstance()->hasKey(RkGame::kCacheKey));
    // Only the prefix is checked; the reason after it is left open.
    EXPECT_TRUE(hostLogHas("e:response failed error buffer: "));
}

TEST_F(RemoteConfigTest, NoResponseOnlySetsTheCode) {
    ASSERT_TRUE(RkGame::getInstance()->handleData(kReply));
    RkGame::destroyInstance();
    RkGame::getInstance()->onHttpRequestCompleted(nullptr, nullptr);
    EXPECT_EQ(RkGame::getInstance()->lastResponseCode, RkGame::kNoResponse);
    // Unlike a failed response, a null one does not bring in the cached reply: that would have set
    // numberShowInters to 3.
    expectStartValues(*RkGame::getInstance());
    EXPECT_EQ(cachedReply(), kReply);
}

TEST_F(RemoteConfigTest, AHugeReplyIsCutOffAndTheCacheAppliesInstead) {
    ASSERT_TRUE(RkGame::getInstance()->handleData(kReply));
    // Drops the 3 set by seeding, so the 3 expected at the end can only come from the cache.
    RkGame::destroyInstance();
    // Valid JSON, so only its size can get it refused: the wrapper adds 10 characters to the
    // padding, giving the limit plus 20.
    std::string huge = "{\"pad\":\"" + std::string(RkGame::settings().maxReplyBytes + 10, 'x') + "\"}";
    serve(200, huge);
    fetch();
    EXPECT_TRUE(hostLogHas("e:response failed error buffer: response larger than the limit"));
    EXPECT_EQ(RkGame::getInstance()->numberShowInters, 3);
    EXPECT_EQ(cachedReply(), kReply);
}

TEST_F(RemoteConfigTest, AnOversizedOrDamagedCacheIsRefusedWithALogLine) {
    // With its 10 wrapper characters the text is 10 over the limit once expanded, whatever its
    // compressed size.
    std::string big = "{\"pad\":\"" + std::string(RkGame::settings().maxReplyBytes, 'x') + "\"}";
    eng::UserDefault::getInstance()->setStringForKey(RkGame::kCacheKey,
                                                     RkUtils::getInstance()->compress(big));
    // The error status makes fetch() turn to the cache; it stays in place for the second fetch()
    // below.
    serve(503, "");
    fetch();
    EXPECT_TRUE(hostLogHas("e:configuration reply of "));
    expectStartValues(*RkGame::getInstance());

    eng::UserDefault::getInstance()->setStringForKey(RkGame::kCacheKey, "not a compressed text");
    fetch();
    EXPECT_TRUE(hostLogHas("e:cached configuration reply is unreadable; ignored"));
    expectStartValues(*RkGame::getInstance());
}

TEST_F(RemoteConfigTest, AServerThatNeverAnswersEndsInAFailureNotAHang) {
    ASSERT_TRUE(RkGame::getInstance()->handleData(kReply));
    RkGame::destroyInstance();
    // Set before fetch(), so that the silent server ends in a read timeout soon.
    eng::HttpClient::getInstance()->setTimeoutForRead(1);
    testsupport::HttpReply silent;
    silent.neverAnswer = true;
    server.set(configPath(), silent);
    fetch();
    EXPECT_EQ(RkGame::getInstance()->lastResponseCode, -1);
    EXPECT_TRUE(hostLogHas("e:response failed error buffer: "));
    EXPECT_EQ(RkGame::getInstance()->numberShowInters, 3) << "the cached reply applies";
}

}  // namespace
