// Debug lines to the host's log and the analytics events, as they leave on the wire.
#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "services/AnalyticsManager.h"
#include "services/RkAnalytics.h"
#include "services/Rklog.h"

namespace {

// Follows log lines and analytics events to the text that leaves on the bridge. Rklog formats a
// line, shortens it when it is too long and sends it as a myLog message with a one-letter type,
// which hostLog() shows as letter, colon and text. Analytics calls send messages under their own
// names, and these are compared with JSON put together by wire() and event().
class LoggingTest : public ServiceTest {};

TEST_F(LoggingTest, EachLevelSendsItsLetterAndTheFormattedLine) {
    Rklog::d("d %d", 1);
    Rklog::e("e %s", "two");
    Rklog::v("v %.1f", 3.0);
    Rklog::i("i %c", '4');
    // The text is treated as a format even without arguments, so a literal percent sign has to be
    // doubled.
    Rklog::w("w %%");
    EXPECT_EQ(hostLog(), (std::vector<std::string>{"d:d 1", "e:e two", "v:v 3.0", "i:i 4", "w:w %"}));
    EXPECT_EQ(
        texts()[0],
        R"({"calling_method_name":"myLog","calling_method_params":{"logMessage":"d 1","logType":"d"}})");
}

TEST_F(LoggingTest, WithTheSwitchOffNoLineLeavesButTheSwitchMessageDoes) {
    Config::SHOW_LOG = false;
    Rklog::d("hidden");
    Rklog::e("hidden");
    // This is a setUp message and not a log line, so SHOW_LOG does not hold it back.
    Rklog::setEnabled(false);
    EXPECT_EQ(texts(),
              (std::vector<std::string>{
                  R"({"calling_method_name":"setUp","calling_method_params":{"isEnabled":false}})"}));
}

TEST_F(LoggingTest, LongLinesAreCutAtTheLimitAndNeverInsideACharacter) {
    std::string longLine(20000, 'x');
    Rklog::i("%s", longLine.c_str());
    // The limit is 16384 bytes, and c3 a9 is one character in UTF-8. It would take bytes 16384 and
    // 16385, so the cut moves back to 16383 instead of sending half of it.
    std::string straddling = std::string(16383, 'a') + "\xc3\xa9" + "tail";
    Rklog::i("%s", straddling.c_str());
    // 16382 + 2 is exactly 16384, so the same character fits and nothing is cut.
    std::string fits = std::string(16382, 'a') + "\xc3\xa9";
    Rklog::i("%s", fits.c_str());
    auto lines = hostLog();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "i:" + std::string(16384, 'x'));
    EXPECT_EQ(lines[1], "i:" + std::string(16383, 'a'));
    EXPECT_EQ(lines[2], "i:" + fits);
}

struct EventCase {
    const char* what;
    // Kept as a function so that the call happens inside the loop, after the record has been
    // emptied.
    std::function<void()> call;
    std::string text;
};

// The text of a message with params given as JSON.
std::string wire(const std::string& name, const std::string& params = "") {
    std::string text = R"({"calling_method_name":")" + name + "\"";
    // Empty params leave the member out altogether; the wire text has no null in its place.
    if (!params.empty()) text += R"(,"calling_method_params":)" + params;
    return text + "}";
}

// sum is pasted in as text, so it must be spelled the way the number appears on the wire: "0.0"
// and not "0".
std::string event(const std::string& name, const std::string& vMap, const std::string& sum = "0.0") {
    return wire("logEvent",
                R"({"eventName":")" + name + R"(","vMap":)" + vMap + R"(,"valueToSum":)" + sum + "}");
}

TEST_F(LoggingTest, AnalyticsCallsSendTheirMessages) {
    const EventCase cases[] = {
        {"screen event", [] { AnalyticsManager::shared()->logEvent("LAYER_WELCOME"); },
         event("LAYER_WELCOME", "{}")},
        {"mission start", [] { AnalyticsManager::shared()->missionStart(7); },
         event("Mission Start", R"({"missionId":7})")},
        {"mission complete", [] { AnalyticsManager::shared()->missionComplete(3, 2); },
         event("Mission Complete", R"({"missionId":3,"stars":2})")},
        {"mission fail", [] { AnalyticsManager::shared()->missionFail(9); },
         event("Mission Fail", R"({"missionId":9})")},
        {"value to sum",
         [] {
             RkAnalytics::logEvent("buy", {{"coins", eng::Value(5)}}, 1.5);
         },
         event("buy", R"({"coins":5})", "1.5")},
        {"timed event", [] { RkAnalytics::endTimedEvent("level"); },
         wire("endTimedEvent", R"({"eventName":"level"})")},
        {"age", [] { RkAnalytics::setAge(30); }, wire("setAge", R"({"age":30})")},
        {"user id", [] { RkAnalytics::setUserID("u1"); }, wire("setUserID", R"({"userID":"u1"})")},
        {"page view", [] { RkAnalytics::onPageView(); }, wire("onPageView")},
    };
    for (const auto& c : cases) {
        // Without this the messages would pile up, and texts()[0] would stay that of the first
        // case.
        forget();
        c.call();
        ASSERT_EQ(texts().size(), 1u) << c.what;
        EXPECT_EQ(texts()[0], c.text) << c.what;
    }
}

TEST_F(LoggingTest, GenderAndLogSwitchOfAnalyticsSendNothing) {
    RkAnalytics::setGender('m');
    RkAnalytics::setLogEnabled(true);
    // texts() also holds myLog messages, so this rules out log lines as well as events.
    EXPECT_TRUE(texts().empty());
}

}  // namespace
