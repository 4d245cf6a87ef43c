// The social network: requests need a running scene, replies run their callbacks once, the profile and
// friends are kept, and the log lines are the documented ones.
#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "host/HostClasses.h"
#include "host/HostMethods.h"
#include "services/RkFacebook.h"

namespace {

using host::SimulatedHost;
using Names = std::vector<std::string>;

// Drives the social service against the simulated host and compares the messages sent, the log
// lines written and how often each callback ran. A request stores its callback, registers a reply
// handler and leaves as a bridge message; the host's answer comes in with frames(1), where the
// handler uses the stored callback. forget() empties the recorded messages and log lines but
// leaves registrations alone, so tests call it between steps to look at one step by itself. Tests
// that expect sign-in, profile or game requests to be sent call showScene() first, while sharing
// works without a scene.
class FacebookTest : public ServiceTest {
protected:
    static RkFacebook* fb() { return RkFacebook::getInstance(); }
    // An empty scene is enough, because the requests only depend on one being shown and not on
    // what it contains.
    static void showScene() { eng::Director::getInstance()->runWithScene(eng::Scene::create()); }
};

TEST_F(FacebookTest, WithoutARunningSceneTheSceneRequestsSendNothingAndKeepNoCallback) {
    // One counter serves success and failure callbacks alike, so a final zero rules out both for
    // every request below.
    int runs = 0;
    fb()->login([&] { ++runs; }, [&] { ++runs; });
    fb()->loadProfile([&] { ++runs; }, [&] { ++runs; });
    fb()->sendRequest(eng::Value(eng::ValueMap()), [&](const eng::ValueMap&) { ++runs; });
    fb()->getAppRequest([&](const eng::ValueMap&) { ++runs; });
    fb()->deleteRequest("id", "data", [&](const eng::ValueMap&) { ++runs; });
    eng::RefPtr<eng::Node> layer(eng::Node::create());
    // Drops what the five calls above recorded, so the log check that follows sees the layer form
    // alone.
    forget();
    fb()->getAppRequest(layer.get(), [&](const eng::ValueMap&) { ++runs; });
    // With a scene running the same call traces 1 to 4 before any reply; stopping after 1 shows
    // that the scene test comes right behind the first trace.
    EXPECT_EQ(hostLog(), (Names{"e:getAppRequest 1"})) << "the layer form tests the running scene too";
    // Log lines travel to the host as messages named myLog, so sent() is not empty here; any other
    // name would be a real request.
    for (const auto& name : sent()) EXPECT_EQ(name, "myLog");
    // Registrations survive forget(), so the empty list covers all six requests and not just the
    // last one.
    EXPECT_TRUE(MessageBridge::registrations().empty());
    // A reply that arrives anyway finds no callback.
    fb()->loginSuccess(nullptr, eng::Value());
    EXPECT_EQ(runs, 0);
}

TEST_F(FacebookTest, SignInKeepsTheProfileAndFriendsAndRunsTheSuccessCallbackOnce) {
    showScene();
    int success = 0, fail = 0;
    fb()->login([&] { ++success; }, [&] { ++fail; });
    EXPECT_EQ(sent(), (Names{"facebookLogin"}));
    frames(1);
    EXPECT_EQ(success, 1);
    EXPECT_EQ(fail, 0);
    EXPECT_EQ(fb()->getUserId(), "sim-facebook-user");
    EXPECT_EQ(fb()->getFullName(), "Sim Player");
    EXPECT_EQ(fb()->getFriendNameById("sim-friend-2"), "Bo");
    // The handler takes itself out of the registry once its reply has been dealt with.
    EXPECT_FALSE(registered("RkFacebook", "facebookLoginSuccess"));
    // The same friends again: listed twice in order of the replies, named once.
    fb()->loadProfile([&] { ++success; }, nullptr);
    frames(1);
    EXPECT_EQ(success, 2);
    // Sign-in adds two ids and the profile reply appends its two without clearing the list, which
    // makes four.
    EXPECT_EQ(fb()->getFriendIds(), (Names{"sim-friend-1", "sim-friend-2", "sim-friend-1", "sim-friend-2"}));
    // An unknown id gives an empty string, so callers need no separate check before asking for a
    // name.
    EXPECT_EQ(fb()->getFriendNameById("nobody"), "");
}

TEST_F(FacebookTest, ASignInReplyThatIsNotAMapStillRunsAndClearsTheSuccessCallback) {
    showScene();
    // Replaces the stock answer for this message with a plain number, which cannot hold a
    // userProfile entry.
    SimulatedHost::onMessage("facebookLogin", [](const eng::Value&) {
        SimulatedHost::reply("facebookLoginSuccess", eng::Value(3));
    });
    int success = 0;
    fb()->login([&] { ++success; }, [] {});
    forget();
    frames(1);
    EXPECT_EQ(success, 1);
    EXPECT_EQ(hostLog(), (Names{"i: RkFacebook::loginSuccess - valueMap[userProfile].isNull()"}));
    forget();
    // Calling the handler directly acts as a second reply. The first one emptied the callback
    // slot, so the counter stays at 1 and one more line reports the null selector.
    fb()->loginSuccess(nullptr, eng::Value());
    EXPECT_EQ(success, 1);
    EXPECT_EQ(hostLog(), (Names{"i: RkFacebook::loginSuccess - valueMap[userProfile].isNull()",
                                "d: RkFacebook::loginSuccess - m_LoginSuccessSelector = null"}));
}

TEST_F(FacebookTest, TheProfileReplyWritesItsTraceLines) {
    showScene();
    fb()->login([] {}, [] {});
    forget();
    frames(1);
    // The lines are compared in order, so moving one of these casts ahead of another in the reply
    // handler changes the expected list.
    EXPECT_EQ(hostLog(), (Names{"d: RkFacebook::loginSuccess - before cast userProfile",
                                "d: RkFacebook::loginSuccess - before cast friendList",
                                "d: RkFacebook::loginSuccess - before cast userId",
                                "d: RkFacebook::loginSuccess - before cast fullName"}));
}

TEST_F(FacebookTest, EmptyCallbacksAndMissingNodesAreReportedButTheRequestIsStillMade) {
    showScene();
    fb()->login(nullptr, nullptr);
    fb()->loadProfile(nullptr, nullptr, [] {});
    fb()->loadProfile([] {}, [] {});
    EXPECT_EQ(
        hostLog(),
        (Names{"e:RkFacebook::login - successFunc is null", "e:RkFacebook::login - failFunc is null",
               "e:RkFacebook::loadProfile - layer is null", "e:RkFacebook::loadProfile - successFunc is null",
               "e:RkFacebook::loadProfile - _node is null"}));
    // The reports do not stop anything: one sign-in message leaves, and one profile message for
    // each of the two loadProfile calls.
    EXPECT_EQ(SimulatedHost::countMessages("facebookLogin"), 1u);
    EXPECT_EQ(SimulatedHost::countMessages("facebookLoadProfile"), 2u);
}

TEST_F(FacebookTest, AShareWithAnEmptyCallbackSaysSoAndStillShares) {
    // No showScene() here, since a share is sent whether or not a scene is running.
    eng::RefPtr<eng::Node> node(eng::Node::create());
    fb()->share(node.get(), "/data/fb_zombie_image.png", nullptr);
    EXPECT_EQ(lastParams("facebookShare")["imageUrl"].asString(), "/data/fb_zombie_image.png");
    // Matched letter for letter, including the loadProfile prefix that share() writes.
    EXPECT_EQ(hostLog(), (Names{"e:RkFacebook::loadProfile - successFunc"}));
    forget();
    frames(1);
    // With no callback stored the reply does nothing but log, yet it still removes its
    // registration.
    EXPECT_EQ(hostLog(), (Names{"d:RkFacebook::shareSuccess - m_ShareSuccessSelector = null"}));
    EXPECT_FALSE(registered("RkFacebook", "facebookShareSuccess"));
}

TEST_F(FacebookTest, ALaterShareRequestReplacesTheEarlierCallback) {
    eng::Node* node = eng::Node::create();
    node->setName("win");
    int shared = 0;
    fb()->share(node, "pic.png", [&] { ++shared; });
    // Both kinds of share use one success slot, so this callback overwrites the one given to
    // share(). Adding 10 instead of 1 tells them apart: 1 would mean the first ran, 11 both, 20
    // the second twice.
    fb()->shareLink(nullptr, "https://c.test", "Title", "https://i.test/p.png", "Desc",
                    [&] { shared += 10; });
    // The parameter keys come out in sorted order, not in the order of the arguments. The
    // picture's key is imageURL here but imageUrl for share(), and both spellings are part of the
    // wire text.
    EXPECT_EQ(texts().back(),
              R"({"calling_method_name":"facebookShareLink","calling_method_params":)"
              R"({"contentDescription":"Desc","contentTitle":"Title","contentUrl":"https://c.test",)"
              R"("imageURL":"https://i.test/p.png"}})");
    forget();
    frames(1);
    EXPECT_EQ(shared, 10);
    // A single line means the success handler ran once for the two requests.
    EXPECT_EQ(hostLog(), (Names{"d:RkFacebook::shareSuccess - sucesss"}));
}

TEST_F(FacebookTest, RequestOperationsCallBackWithTheWholeReply) {
    showScene();
    // Each callback adds its own prefix, so the list shows which one ran, with what reply, and in
    // which order.
    std::vector<std::string> got;
    fb()->sendRequest(eng::Value(eng::ValueMap{{"data", eng::Value("gift")}}),
                      [&](const eng::ValueMap& m) { got.push_back("send:" + m.at("data").asString()); });
    // count() gives 1 when the reply has a "requests" key, so "get:1" says that the key arrived,
    // not how many requests there are.
    fb()->getAppRequest(
        [&](const eng::ValueMap& m) { got.push_back("get:" + std::to_string(m.count("requests"))); });
    fb()->deleteRequest("r1", "d1",
                        [&](const eng::ValueMap& m) { got.push_back("delete:" + m.at("id").asString()); });
    // Can be read before the frame, because the message leaves during the call and only the answer
    // waits.
    EXPECT_EQ(lastParams("facebookDeleteRequest")["data"].asString(), "d1");
    frames(1);
    EXPECT_EQ(got, (Names{"send:gift", "get:1", "delete:r1"}));
    EXPECT_TRUE(MessageBridge::registrations().empty());
}

TEST_F(FacebookTest, SendRequestTracesAtTheErrorLevelAndCarriesTheCallersValue) {
    showScene();
    fb()->sendRequest(eng::Value(eng::ValueMap{{"to", eng::Value("f1")}}), nullptr);
    // No frame is run before this check, so lines written by the reply handler cannot mix with the
    // four from the request.
    EXPECT_EQ(hostLog(), (Names{"e:RkFacebook - sendRequest 1", "e:RkFacebook - sendRequest 2",
                                "e:RkFacebook - sendRequest 3", "e:RkFacebook - sendRequest 4"}));
    EXPECT_EQ(lastParams("facebookSendRequest")["to"].asString(), "f1");
}

TEST_F(FacebookTest, TheAppRequestReplyTracesAndClearsItsCallbackEvenWithoutAMap) {
    showScene();
    eng::RefPtr<eng::Node> layer(eng::Node::create());
    int runs = 0;
    SimulatedHost::onMessage("facebookGetAppRequest", [](const eng::Value&) {
        SimulatedHost::reply("facebookGetAppRequestSuccess", eng::Value("x"));
    });
    fb()->getAppRequest(layer.get(), [&](const eng::ValueMap&) { ++runs; });
    EXPECT_EQ(hostLog(),
              (Names{"e:getAppRequest 1", "e:getAppRequest 2", "e:getAppRequest 3", "e:getAppRequest 4"}));
    forget();
    frames(1);
    // For a reply that is a string the trace goes from 5 straight to 11, and the callback is not
    // run.
    EXPECT_EQ(hostLog(), (Names{"e:getAppRequest 5", "e:getAppRequest 11"}));
    // Now a proper map arrives. The callback would run here if the first reply had left it stored.
    fb()->getAppRequestSuccess(nullptr, eng::Value(eng::ValueMap()));
    EXPECT_EQ(runs, 0);
}

TEST_F(FacebookTest, WithARunningSceneTheLayerFormAsksEvenWithoutALayer) {
    showScene();
    int runs = 0;
    // The counterpart of the first test, where a real layer without a scene sent nothing: the
    // scene decides, not the layer.
    fb()->getAppRequest(nullptr, [&](const eng::ValueMap&) { ++runs; });
    EXPECT_EQ(SimulatedHost::countMessages("facebookGetAppRequest"), 1u);
    frames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(MessageBridge::registrations().empty());
}

TEST_F(FacebookTest, AReplyThatIsNotAMapKeepsTheSendRequestCallbackForLater) {
    showScene();
    int runs = 0;
    SimulatedHost::onMessage("facebookSendRequest", [](const eng::Value&) {
        SimulatedHost::reply("facebookSendRequestSuccess", eng::Value(1));
    });
    fb()->sendRequest(eng::Value(), [&](const eng::ValueMap&) { ++runs; });
    frames(1);
    EXPECT_EQ(runs, 0);
    // The registration is gone although the callback is still stored, so a later host reply would
    // not reach it; the direct call below does. getAppRequestSuccess() differs, as it clears its
    // callback even without a map.
    EXPECT_FALSE(registered("RkFacebook", "facebookSendRequestSuccess"));
    fb()->sendRequestSuccess(nullptr, eng::Value(eng::ValueMap()));
    EXPECT_EQ(runs, 1);
}

TEST_F(FacebookTest, LoggedInAsksTheHostOrFallsBackToTheServicesOwnFlag) {
    EXPECT_FALSE(fb()->isLoggedIn());
    SimulatedHost::answers().facebookLoggedIn = true;
    EXPECT_TRUE(fb()->isLoggedIn());
    // The host's answer is still true at this point, so the false that follows can only come from
    // the service's own flag.
    host::HostMethods::remove(host::kFacebookClass, "isLoggedIn", host::kSigBool);
    EXPECT_FALSE(fb()->isLoggedIn());
}

TEST_F(FacebookTest, InviteLogoutAndTheDoNothingSetters) {
    fb()->invite();
    fb()->logout();
    fb()->setFbIdAndName("a", "b");
    fb()->addFbFriendList("[]");
    // Two messages for four calls: the setters send nothing, and the user id stays empty although
    // "a" was passed in.
    EXPECT_EQ(sent(), (Names{"facebookInvite", "facebookLogout"}));
    EXPECT_EQ(fb()->getUserId(), "");
}

}  // namespace
