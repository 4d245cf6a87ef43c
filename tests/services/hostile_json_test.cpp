// JSON from outside nested far deeper than any real reply: the remote configuration, the app list, the
// bridge's incoming text and the simulated host's reader refuse it with a log line instead of running out
// of stack, and replies nested up to the bound still apply as before.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/JsonDepth.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "host/HostJson.h"
#include "services/RkUtils.h"
#include "support/http_fixture_services.h"

namespace {

// Tries the depth limit on four JSON readers, with texts far past it and with texts placed exactly
// on it or one level over. Each reader starts from a known state so that the effect of a refusal
// shows: the configuration keeps its earlier values and cache, the app list becomes empty, the
// bridge calls no handler, and the host's reader leaves its outputs alone. kBound follows the
// constant but the expected log lines spell out 512, so a new limit means editing those strings
// too.
constexpr int kBound = eng::JsonDepth::kMaxDepth;

std::string open(int depth) {
    // depth must not be negative, since the cast would turn it into an enormous length.
    return std::string(static_cast<std::size_t>(depth), '[');
}
std::string close(int depth) {
    return std::string(static_cast<std::size_t>(depth), ']');
}

// Texts that would take a recursive parser 200 000 levels down: balanced, cut off, and objects.
std::vector<std::string> hostileTexts(const std::string& member) {
    std::string objects;
    // Each pass opens one more object with five characters and closes none, which gives 500 000
    // characters.
    for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
    return {
        "{\"" + member + "\":" + open(200000) + close(200000) + "}",
        "{\"" + member + "\":" + open(250000),
        "{\"" + member + "\":" + objects,
    };
}

// Feeds both readers: two configuration values that differ from a fresh instance, and one app, so
// a total of 1 shows that the list was filled.
const char* kGoodReply =
    R"({"customjson":{"isAppflyer":true,"numberShowInters":4},"otherapp":[{"packege":"com.maker.one",)"
    R"("name":"One","interstitial":"","interstitial_2":"","moreicon":"","moreicon_2":""}]})";

std::string cachedReply() {
    // The cache holds the reply in compressed form, so it is unpacked before it can be compared
    // with the text.
    return RkUtils::getInstance()->deCompress(
        eng::UserDefault::getInstance()->getStringForKey(RkGame::kCacheKey));
}

class HostileJsonTest : public RemoteServiceTest {};

TEST_F(HostileJsonTest, ADeepConfigurationReplyIsRefusedAndTheEarlierOneStays) {
    RkGame* game = RkGame::getInstance();
    ASSERT_TRUE(game->handleData(kGoodReply));
    for (const std::string& text : hostileTexts("customjson")) {
        // Keeps size from being the reason for the refusal. The longest text, the objects one, has
        // 14 + 500 000 = 500 014 characters and must stay under the byte limit.
        ASSERT_LT(text.size(), RkGame::settings().maxReplyBytes);
        forget();
        EXPECT_FALSE(game->handleData(text));
        EXPECT_TRUE(hostLogHas("e:configuration reply nested deeper than 512 levels; refused"));
        EXPECT_TRUE(game->isAppflyer);
        EXPECT_EQ(game->numberShowInters, 4);
        // Had the deep text replaced the cached one, a later failed transfer would read it back.
        EXPECT_EQ(cachedReply(), kGoodReply);
        EXPECT_EQ(RkAppsLinked::getInstance()->getTotalAppLink(), 1) << "the list is not handed the text";
    }
}

TEST_F(HostileJsonTest, RepliesNestedUpToTheBoundApplyAsBefore) {
    struct Case {
        std::string reply;
        bool applied;
    };
    // The root object and "customjson" are two levels; the array fills the rest.
    const std::string head = R"({"customjson":{"numberShowInters":9,"deep":)";
    const std::string brackets = "\"" + open(100000) + "\"";  // inside a string: no level at all
    // With a bound of 512, the first case has 2 + 510 = 512 levels and is applied, the second has
    // 2 + 511 = 513 and is refused. The third has only its two objects, however many brackets the
    // string holds.
    const Case cases[] = {
        {head + open(kBound - 2) + close(kBound - 2) + "}}", true},
        {head + open(kBound - 1) + close(kBound - 1) + "}}", false},
        {R"({"customjson":{"numberShowInters":9,"s":)" + brackets + "}}", true},
    };
    for (const Case& c : cases) {
        // A new instance starts with numberShowInters at -1, so the 9 from an applied case cannot
        // carry over into the refused one.
        RkGame::destroyInstance();
        RkGame* game = RkGame::getInstance();
        EXPECT_EQ(game->handleData(c.reply), c.applied) << c.reply.size();
        EXPECT_EQ(game->numberShowInters, c.applied ? 9 : -1);
    }
}

TEST_F(HostileJsonTest, DeepRepliesServedOrCachedAreRefusedAlike) {
    const std::string deep = hostileTexts("customjson")[0];
    // False delivers the deep text as the body of a 200 response; true puts it in the cache and
    // delivers a 503, so the same text arrives by the other route.
    for (bool cached : {false, true}) {
        RkGame::destroyInstance();
        forget();
        eng::UserDefault::getInstance()->setStringForKey(
            RkGame::kCacheKey, cached ? RkUtils::getInstance()->compress(deep) : "");
        // The completion as the HTTP client delivers it: a failed transfer falls back to the cache.
        eng::HttpRequest* request = new eng::HttpRequest();
        request->setTag(RkGame::kRequestTag);
        eng::HttpResponse* response = new eng::HttpResponse(request);
        response->setSucceed(!cached);
        response->setResponseCode(cached ? 503 : 200);
        if (!cached) response->setResponseData(std::vector<char>(deep.begin(), deep.end()));
        RkGame::getInstance()->onHttpRequestCompleted(nullptr, response);
        // Both objects were made with new, so the test holds a reference to each and gives it back
        // after the completion has run.
        response->release();
        request->release();
        EXPECT_TRUE(hostLogHas("e:configuration reply nested deeper than 512 levels; refused")) << cached;
        EXPECT_EQ(RkGame::getInstance()->numberShowInters, -1);
    }
}

TEST_F(HostileJsonTest, ADeepAppListLeavesTheListEmpty) {
    RkAppsLinked* promo = RkAppsLinked::getInstance();
    for (const std::string& text : hostileTexts("otherapp")) {
        // Filled again in each round, because a refused text empties the list and the next round
        // would otherwise start at 0 and show nothing.
        promo->handleAppData(kGoodReply);
        ASSERT_EQ(promo->getTotalAppLink(), 1);
        forget();
        promo->handleAppData(text);
        EXPECT_EQ(promo->getTotalAppLink(), 0);
        EXPECT_EQ(promo->appCount, 0);
        EXPECT_TRUE(hostLogHas("e:app list nested deeper than 512 levels; refused"));
    }
}

TEST_F(HostileJsonTest, ADeepBridgeTextGivesOneErrorLineAndReachesNoHandler) {
    int calls = 0;
    MessageBridge::addHandler("G", "r", [&calls](eng::Node*, const eng::Value&) { ++calls; });
    for (const std::string& text : hostileTexts("calling_method_params")) {
        // substr(1) drops the opening brace so that the name can go in front of the params. The
        // name is that of the registered handler, so zero calls cannot be blamed on an unknown
        // name.
        std::string named = R"({"calling_method_name":"r",)" + text.substr(1);
        testing::internal::CaptureStderr();
        MessageBridge::receive(named);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "error: on line 0: message nested deeper than 512 levels; refused\n");
    }
    EXPECT_EQ(calls, 0);
    // The message object is one level and the arrays are 511, which lands exactly on 512.
    MessageBridge::receive(R"({"calling_method_name":"r","calling_method_params":)" + open(kBound - 1) +
                           close(kBound - 1) + "}");
    EXPECT_EQ(calls, 1) << "a message nested up to the bound still arrives";
}

TEST_F(HostileJsonTest, TheSimulatedHostRefusesADeepTextToo) {
    for (const std::string& text : hostileTexts("calling_method_params")) {
        std::string named = R"({"calling_method_name":"r",)" + text.substr(1);
        // A preset value, so that an output written before the refusal would be noticed.
        std::string name = "unchanged";
        eng::Value params;
        // Cleared in each round, or the line from the previous text would satisfy the check.
        eng::LogRecord::clear();
        EXPECT_FALSE(host::HostJson::readMessage(named, name, params));
        EXPECT_EQ(name, "unchanged");
        EXPECT_TRUE(eng::LogRecord::contains("bridge text nested deeper than 512 levels; refused"));
    }
    std::string name;
    eng::Value params;
    // The innermost 7 is a plain value and adds no level: 1 + 511 is still 512.
    ASSERT_TRUE(host::HostJson::readMessage(R"({"calling_method_name":"r","calling_method_params":)" +
                                                open(kBound - 1) + "7" + close(kBound - 1) + "}",
                                            name, params));
    EXPECT_EQ(name, "r");
    EXPECT_EQ(params.getType(), eng::Value::Type::VECTOR);
}

}  // namespace
