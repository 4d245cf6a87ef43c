// Game services: leaderboard and achievement messages and the three sign-ins with their kept ids.
#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "services/RkGameServices.h"

namespace {

using host::SimulatedHost;
using Names = std::vector<std::string>;

// Checks leaderboard, achievement and sign-in calls by the exact text put on the bridge and by
// what the caller's callback receives. A sign-in that needs the host stores the callback,
// registers a handler and sends its message; the reply comes with a later frame, passes on a
// success flag and an id, and ends the registration but not the stored callback. Ids kept by the
// service are handed out again, both after a failed sign-in and for a remembered Apple account.
class GameServicesTest : public ServiceTest {
protected:
    static RkGameServices* services() { return RkGameServices::getInstance(); }
    struct Result {
        int calls = 0;
        bool succeeded = false;
        std::string id;
    };
    // The returned callback refers to r instead of copying it, and the service keeps the callback
    // after a reply, so r has to outlive every reply the test lets in.
    RkGameServices::LoginCallback recordInto(Result& r) {
        return [&r](bool ok, const std::string& id) {
            ++r.calls;
            r.succeeded = ok;
            r.id = id;
        };
    }
};

TEST_F(GameServicesTest, LeaderboardAndAchievementMessages) {
    // Scores of 0 and -5 leave no message; the single submitScore text expected below carries the
    // 1.
    services()->submitScore("leaderboard_high_score", 0);
    services()->submitScore("leaderboard_high_score", -5);
    services()->submitScore("leaderboard_high_score", 1);
    services()->showLeaderBoardIntent("All");
    services()->unlockAchievement("first_blood");
    services()->showAchievementIntent();
    services()->connect();
    // Calls without arguments send only their name, with no params member at all, as the last two
    // texts show.
    EXPECT_EQ(
        texts(),
        (Names{
            R"({"calling_method_name":"submitScore","calling_method_params":)"
            R"({"leaderBoardName":"leaderboard_high_score","score":1}})",
            R"({"calling_method_name":"showLeaderBoard","calling_method_params":{"leaderBoardName":"All"}})",
            R"({"calling_method_name":"unlockAchievement","calling_method_params":)"
            R"({"achievementName":"first_blood"}})",
            R"({"calling_method_name":"showAchievement"})", R"({"calling_method_name":"connect"})"}));
}

TEST_F(GameServicesTest, AFailedSignInGivesTheIdOfTheLastSuccessfulOne) {
    Result r;
    SimulatedHost::answers().googlePlayerId = "player-A";
    services()->loginGooglePlus(recordInto(r));
    EXPECT_EQ(sent(), (Names{"loginGooglePlus"}));
    frames(1);
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(r.succeeded);
    EXPECT_EQ(r.id, "player-A");
    EXPECT_FALSE(registered("RkGameServices", "loginGooglePlusCallback"));
    EXPECT_EQ(hostLog(), (Names{"i:loginGooglePlusCallback"}));
    // The host answers the next request with a failure naming another id.
    SimulatedHost::onMessage("loginGooglePlus", [](const eng::Value&) {
        SimulatedHost::reply(
            "loginGooglePlusCallback",
            eng::Value(eng::ValueMap{{"isComplete", eng::Value(false)}, {"id", eng::Value("player-B")}}));
    });
    services()->loginGooglePlus(recordInto(r));
    frames(1);
    EXPECT_EQ(r.calls, 2);
    EXPECT_FALSE(r.succeeded);
    // The failure named player-B, but the callback is given the id kept from the first sign-in,
    // and the kept id itself does not change.
    EXPECT_EQ(r.id, "player-A");
    EXPECT_EQ(services()->getGooglePlayerId(), "player-A");
}

TEST_F(GameServicesTest, TheCallbackStaysStoredAfterItsReply) {
    Result r;
    services()->loginGameCenter(recordInto(r));
    // The stock reply makes the first call and removes the handler, which is why the late reply
    // needs a registration of its own.
    frames(1);
    // A late second reply for the same kind, with the handler registered again by hand, reaches it again.
    MessageBridge::addHandler("RkGameServices", "loginGameCenterCallback",
                              [](eng::Node* n, const eng::Value& v) {
                                  RkGameServices::getInstance()->loginGameCenterCallback(n, v);
                              });
    SimulatedHost::reply("loginGameCenterCallback", eng::Value(eng::ValueMap{{"isComplete", eng::Value(true)},
                                                                             {"id", eng::Value("gc-2")}}));
    frames(1);
    EXPECT_EQ(r.calls, 2);
    EXPECT_EQ(r.id, "gc-2");
}

TEST_F(GameServicesTest, ASignInReplyWithoutParamsRunsNothingButUnregisters) {
    SimulatedHost::onMessage("loginApple",
                             [](const eng::Value&) { SimulatedHost::reply("loginAppleCallback"); });
    Result r;
    services()->loginApple(recordInto(r));
    frames(1);
    // Without params there is no flag or id to hand on, so the callback is left alone while the
    // registration still ends.
    EXPECT_EQ(r.calls, 0);
    EXPECT_FALSE(registered("RkGameServices", "loginAppleCallback"));
}

TEST_F(GameServicesTest, ARememberedAppleIdAnswersAtOnceWithoutAMessage) {
    services()->setAppleAccountId("apple-77");
    // Fixes the storage key as well as the value: under a different key, an id saved by an earlier
    // run would not be found.
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey("oiuoqecdhgfda"), "apple-77");
    Result r;
    services()->loginApple(recordInto(r));
    // No frame has run yet, so the callback was called from inside loginApple() itself. Callers
    // must be ready for that.
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(r.succeeded);
    EXPECT_EQ(r.id, "apple-77");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(services()->getAppleAccountId(), "apple-77");
}

TEST_F(GameServicesTest, WithoutARememberedIdTheHostIsAsked) {
    Result r;
    services()->loginApple(recordInto(r));
    EXPECT_EQ(sent(), (Names{"loginApple"}));
    // Still zero after the call, because here the answer has to come from the host with the next
    // frame.
    EXPECT_EQ(r.calls, 0);
    frames(1);
    EXPECT_EQ(r.id, "sim-apple-account");
}

}  // namespace
