// The utilities service: alerts, shares, the invitation, rating and the do-nothing operations.
#include <gtest/gtest.h>

#include <filesystem>

#include "ServiceTestSupport.h"
#include "engine/sprites/Image.h"
#include "host/HostClasses.h"
#include "host/HostMethods.h"
#include "services/RkFacebook.h"
#include "services/RkUtils.h"

namespace {

using host::SimulatedHost;
using Names = std::vector<std::string>;

// Gives the tests a resources folder and a writable folder under _dir, so that a copy from one to
// the other can be seen on disk.
class UtilsTest : public ServiceTest {
protected:
    // The base set-up comes first because both paths are built on _dir. Only the resources folder
    // is created here.
    void SetUp() override {
        ServiceTest::SetUp();
        _resources = _dir + "/resources";
        std::filesystem::create_directories(_resources);
        eng::FileUtils::getInstance()->setResourceRoot(_resources);
        eng::FileUtils::getInstance()->setWritablePath(_dir + "/writable");
    }
    // Writes a 4 by 4 picture of four bytes a pixel, 64 bytes in all. A failed assertion leaves
    // only this helper, not the test that called it.
    void putPicture(const std::string& name) {
        std::vector<unsigned char> rgba(4 * 4 * 4, 200);
        eng::Image image;
        ASSERT_TRUE(image.initWithRawData(rgba.data(), rgba.size(), 4, 4));
        ASSERT_TRUE(image.saveToFile(_resources + "/" + name));
    }
    static RkUtils* utils() { return RkUtils::getInstance(); }
    std::string writable() const { return eng::FileUtils::getInstance()->getWritablePath(); }
    std::string _resources;
};

TEST_F(UtilsTest, AlertsAndLocalDataWipe) {
    utils()->alert("Title", "Body");
    utils()->rateAlert("Rate", "Please");
    utils()->deleteAllLocalData();
    // The whole list is compared, so an extra message or another order fails too. Params stand in
    // key order, message before title, although the title is passed first; a call without
    // arguments has no params member.
    EXPECT_EQ(
        texts(),
        (Names{
            R"({"calling_method_name":"alert","calling_method_params":{"message":"Body","title":"Title"}})",
            R"({"calling_method_name":"rateAlert",)"
            R"("calling_method_params":{"message":"Please","title":"Rate"}})",
            R"({"calling_method_name":"deleteAllLocalData"})"}));
}

TEST_F(UtilsTest, TheExitAlertAndTheDeviceIdSetterDoNothing) {
    utils()->exitAlert();
    utils()->setMyDeviceId("x");
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(utils()->getDeviceId(), "sim-device-0001");
    EXPECT_TRUE(utils()->isNetworkAvailable());
}

TEST_F(UtilsTest, AnImageShareCopiesThePictureOnceIntoTheWritableFolder) {
    putPicture("share.png");
    utils()->shareImage("look", "share.png");
    std::string path = writable() + "share.png";
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(lastParams("shareIntend")["image"].asString(), path);
    EXPECT_EQ(lastParams("shareIntend")["text"].asString(), "look");
    // Already there: it is sent again without copying.
    std::filesystem::remove(_resources + "/share.png");
    // With the source removed, this share can succeed only through the copy made by the first one.
    // The link is joined straight onto the text, so the space between them comes from the caller.
    utils()->shareTwitter("score 5 ", "share.png", "https://example.test/g");
    EXPECT_EQ(lastParams("shareTwitter")["image"].asString(), path);
    EXPECT_EQ(lastParams("shareTwitter")["text"].asString(), "score 5 https://example.test/g");
}

TEST_F(UtilsTest, AShareWithAPathOrAMissingPictureSendsNothing) {
    putPicture("share.png");
    for (const char* name : {"../share.png", "sub/share.png", "..", "", "missing.png"}) {
        utils()->shareImage("t", name);
        utils()->shareTwitter("t", name, "l");
    }
    // Log messages are allowed; any other message, including a shareTwitter one, fails here.
    for (const auto& name : sent()) EXPECT_EQ(name, "myLog");
    EXPECT_EQ(SimulatedHost::countMessages("shareIntend"), 0u);
    // Joined to the writable folder, "../share.png" would land directly in _dir, so this catches a
    // copy that climbed out.
    EXPECT_FALSE(std::filesystem::exists(_dir + "/share.png"));
}

TEST_F(UtilsTest, AScreenShareSendsThePathOnlyAfterASuccessfulCapture) {
    utils()->shareThisScreen("first", "screen.png");
    utils()->shareThisScreen("second", "../escape.png");
    EXPECT_TRUE(texts().empty());
    frames(1);
    // Two requests made before the frame give one message. It carries the second call's text but
    // the first call's file, so the refused name changed the text and not the capture.
    EXPECT_EQ(SimulatedHost::countMessages("shareIntend"), 1u);
    EXPECT_EQ(lastParams("shareIntend")["image"].asString(), writable() + "screen.png");
    EXPECT_EQ(lastParams("shareIntend")["text"].asString(), "second");
    EXPECT_TRUE(std::filesystem::exists(writable() + "screen.png"));
}

TEST_F(UtilsTest, TheStoreLinkShareNamesTheGamesPackage) {
    utils()->shareFacebook();
    EXPECT_EQ(lastParams("shareFacebook")["url"].asString(),
              "https://play.google.com/store/apps/details?id=" + Config::GAME_PACKAGE_NAME);
    EXPECT_EQ(lastParams("shareFacebook")["text"].asString(), "");
}

TEST_F(UtilsTest, TheInvitationRegistersTheCallersHandlerUntilAnotherTakesThePlace) {
    int raw = 0;
    eng::Value got;
    // The handler runs once per reply, with a null target and the reply's params as its value.
    utils()->inviteFacebook([&](eng::Node* target, const eng::Value& v) {
        EXPECT_EQ(target, nullptr);
        ++raw;
        got = v;
    });
    EXPECT_EQ(
        texts().back(),
        R"({"calling_method_name":"facebookSendRequest","calling_method_params":)"
        R"({"data":"invite","message":"CLICK HERE to play  with me!","title":"You're Invited","to":""}})");
    // One frame is enough for the simulated host to answer by itself, with the request's data in
    // the reply.
    frames(1);
    EXPECT_EQ(raw, 1);
    EXPECT_EQ(got.asValueMap().at("data").asString(), "invite");
    EXPECT_TRUE(registered("RkFacebook", "facebookSendRequestSuccess"));
    // A second reply that no request caused still reaches the handler, so the first one did not
    // use up the registration.
    SimulatedHost::reply("facebookSendRequestSuccess", eng::Value(eng::ValueMap()));
    frames(1);
    EXPECT_EQ(raw, 2);
}

TEST_F(UtilsTest, TheInvitationNamesTheApp) {
    Config::APP_NAME = "Deadholm";
    // A null handler does not stop the request from being sent.
    utils()->inviteFacebook(nullptr);
    EXPECT_EQ(lastParams("facebookSendRequest")["message"].asString(),
              "CLICK HERE to play Deadholm with me!");
}

}  // namespace
