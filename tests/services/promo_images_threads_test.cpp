// Cross-promotion images against a loopback server: each image fetched once into the writable folder,
// at most six downloads at a time, hostile names and bodies refused, and the whole road from the
// remote configuration to a restart on the cached reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/TextureCache.h"
#include "support/http_fixture_services.h"

namespace {

// Runs the promotion image downloads of RkAppsLinked against a local HTTP server and looks at the
// files that end up in the writable folder. A test puts replies on the server, hands an "otherapp"
// list to handleAppData and calls settle before it checks hits, counters and files. The server's
// hit count is what tells a download from a cache read, also across restart. The last test starts
// one step earlier, with RkGame requesting the configuration that carries the list.
class PromoImagesTest : public RemoteServiceTest {
protected:
    RkAppsLinked* promo() { return RkAppsLinked::getInstance(); }

    // Serves a PNG under the upload folder and gives its address.
    std::string image(const std::string& name, int size = 4) {
        // Calling this has a side effect: the PNG is put on the server while the list text is
        // being built, so it is in place before handleAppData asks for it.
        testsupport::HttpReply reply;
        reply.body = png(size, size);
        reply.contentType = "image/png";
        server.set(uploadPath(name), reply);
        return uploadUrl(name);
    }
    std::string uploadPath(const std::string& name) const { return "/api/data/upload/" + name; }

    static std::string app(const std::string& package, const std::string& icon, const std::string& inters,
                           const std::string& icon2) {
        // The keys, "packege" included, are spelled as the list reader expects them.
        // "interstitial_2" stays empty, so checks on full-screen images rely on a landscape frame,
        // where "interstitial" is the address in use.
        return R"({"packege":")" + package + R"(","name":")" + package + R"(","interstitial":")" + inters +
               R"(","interstitial_2":"","moreicon":")" + icon + R"(","moreicon_2":")" + icon2 + R"("})";
    }
    static std::string listOf(const std::string& elements) { return R"({"otherapp":[)" + elements + "]}"; }

    std::string twoApps() {
        // Full-screen images are 8 pixels wide and icons 4, so a sprite's size shows which of an
        // app's images it came from.
        return listOf(app("a.one", image("one.png"), image("one_full.png", 8), image("one_2.png")) + "," +
                      app("a.two", image("two.png"), image("two_full.png", 8), image("two_2.png")));
    }

    static bool cached(const std::string& name) {
        return eng::FileUtils::getInstance()->isFileExist(writable() + name);
    }

    // Nothing but the key-value store and cached images in the writable folder, nothing beside it.
    void expectOnlyInsideTheWritableFolder() {
        // rfind with position 0 can match only at the start, so this is a starts-with test on each
        // path.
        for (const std::string& file : filesWritten()) EXPECT_EQ(file.rfind("writable/", 0), 0u) << file;
    }
};

TEST_F(PromoImagesTest, EachImageIsDownloadedOnceAndThenReadFromTheCache) {
    std::string list = twoApps();
    promo()->handleAppData(list);
    // Two apps with three images each make six downloads, which is exactly the limit. They are
    // counted as soon as handleAppData returns, before any reply has been processed.
    EXPECT_EQ(promo()->downloadsInFlight, 6);
    EXPECT_FALSE(promo()->isLoadedComplete());
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.totalHits(), 6);
    EXPECT_EQ(promo()->imagesReady, 6);
    EXPECT_EQ(promo()->downloadsInFlight, 0);
    EXPECT_EQ(promo()->lastResponseCode, 200);
    EXPECT_TRUE(promo()->isLoadedComplete());
    for (const char* name :
         {"one.png", "one_full.png", "one_2.png", "two.png", "two_full.png", "two_2.png"}) {
        EXPECT_TRUE(cached(name)) << name;
    }
    EXPECT_TRUE(hostLogHas("i:load one.png completed"));

    eng::Sprite* sprite = promo()->getSpriteFromUrl(promo()->apps[0]->interstitialUrl);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize().width, 8);
    // The sprite is built from the cached file without leaving a texture under that path in the
    // texture cache.
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureForKey(writable() + "one_full.png"), nullptr);

    // The restart drops what is held in memory, so the second pass can find the images only
    // through their files on disk.
    restart();
    promo()->handleAppData(list);
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.totalHits(), 6) << "no second download, also after a restart";
    EXPECT_EQ(promo()->imagesReady, 6);
    EXPECT_EQ(promo()->downloadsInFlight, 0);
    EXPECT_TRUE(hostLogHas("v:one.png image is exist"));
    expectOnlyInsideTheWritableFolder();
}

TEST_F(PromoImagesTest, AtMostSixDownloadsRunAndTheRestWaitsForALaterUpdate) {
    // The list names eight real images. The first update starts 1.png to 6.png and leaves out
    // 7.png and 8.png; nothing fetches those two by itself when a slot gets free.
    std::string list = listOf(app("a.one", image("1.png"), image("2.png"), image("3.png")) + "," +
                              app("a.two", image("4.png"), image("5.png"), image("6.png")) + "," +
                              app("a.three", image("7.png"), image("8.png"), "http:"));
    promo()->handleAppData(list);
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.totalHits(), 6);
    EXPECT_FALSE(cached("7.png"));
    EXPECT_FALSE(cached("8.png"));

    // The same list again: six images are found in the cache and the two left over are fetched, so
    // the total goes from 6 to 8 hits.
    promo()->handleAppData(list);
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.totalHits(), 8);
    EXPECT_TRUE(cached("7.png") && cached("8.png"));
    EXPECT_FALSE(hostLogHas("image skipped")) << "a five-character address is not even looked at";
}

TEST_F(PromoImagesTest, HostileAddressesAreRefusedBeforeAnyRequest) {
    // An empty name gives the address of the upload folder itself, to which each bad name is
    // appended.
    std::string prefix = uploadUrl("");
    // The addresses try, in order, a climb out of the folder, a subfolder, a file that is no
    // image, another server, a file scheme and a slash hidden by percent encoding.
    std::string list = listOf(
        app("a.one", prefix + "../escape.png", prefix + "sub/dir.png", prefix + "UserDefault.xml") + "," +
        app("a.two", "http://127.0.0.1:1/api/data/upload/other.png", "file:///etc/passwd.png",
            prefix + "..%2fx.png"));
    promo()->handleAppData(list);
    ASSERT_TRUE(settle());
    // A refused image costs the app only that image; its record stays in the list.
    EXPECT_EQ(promo()->getTotalAppLink(), 2) << "the apps stay, without their images";
    EXPECT_EQ(promo()->downloadsInFlight, 0);
    EXPECT_EQ(server.totalHits(), 0);
    EXPECT_TRUE(hostLogHas("e:image skipped: its address is not a plain image file under the upload folder"));
    expectOnlyInsideTheWritableFolder();
}

TEST_F(PromoImagesTest, BrokenDownloadsAreLoggedAndNothingIsSaved) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        const char* line;
    };
    // The 64 KB body is 32 times this limit, while the garbage body fits under it and so gets as
    // far as the PNG reader.
    RkAppsLinked::settings().maxImageBytes = 2048;
    const Case cases[] = {
        {"garbage.png", 200, "these bytes are no picture", "e:Error create file from data"},
        {"missing.png", 404, "", "e:error buffer: HTTP status 404"},
        {"huge.png", 200, std::string(64 * 1024, 'x'),
         "e:error buffer: response larger than the limit of 2048 bytes"},
    };
    for (const Case& c : cases) {
        // Clears the log, so that each expected line must come from the current case.
        forget();
        testsupport::HttpReply reply;
        reply.status = c.status;
        reply.body = c.body;
        server.set(uploadPath(c.name), reply);
        promo()->handleAppData(listOf(app("a.one", uploadUrl(c.name), "", "")));
        ASSERT_TRUE(settle());
        EXPECT_TRUE(hostLogHas(c.line)) << c.name;
        EXPECT_FALSE(cached(c.name)) << c.name;
        EXPECT_EQ(promo()->downloadsInFlight, 0);
        // The path stays empty as long as no file has been saved under the name.
        EXPECT_EQ(promo()->getFilePathFromUrl(uploadUrl(c.name)), "");
    }
    // The log was last cleared before huge.png, so this line belongs to the oversized reply.
    EXPECT_TRUE(hostLogHas("e:response failed"));
    expectOnlyInsideTheWritableFolder();
}

TEST_F(PromoImagesTest, AnImageServerThatNeverAnswersEndsTheDownloadInAFailure) {
    // A short read timeout, so the silent server ends the wait within the test's patience.
    eng::HttpClient::getInstance()->setTimeoutForRead(1);
    testsupport::HttpReply silent;
    silent.neverAnswer = true;
    server.set(uploadPath("slow.png"), silent);
    promo()->handleAppData(listOf(app("a.one", uploadUrl("slow.png"), image("fast.png"), "")));
    ASSERT_TRUE(settle());
    EXPECT_EQ(promo()->downloadsInFlight, 0);
    EXPECT_FALSE(cached("slow.png"));
    EXPECT_TRUE(cached("fast.png")) << "the other download still arrives";
    // Complete means that a list was handled and nothing is in flight; a failed image does not
    // hold it back.
    EXPECT_TRUE(promo()->isLoadedComplete());
}

TEST_F(PromoImagesTest, RemoteConfigurationFeedsTheListAndARestartLivesOnTheCache) {
    std::string reply = twoApps();
    // Position 1 is just behind the opening brace, so "customjson" becomes the first member, in
    // front of "otherapp".
    reply.insert(1, R"("customjson":{"isAppflyer":true},)");
    testsupport::HttpReply answer;
    answer.body = reply;
    server.set(configPath(), answer);
    RkGame::getInstance()->requestData();
    ASSERT_TRUE(settle());
    ASSERT_EQ(promo()->getTotalAppLink(), 2);
    EXPECT_EQ(promo()->apps[1]->interstitialUrl, uploadUrl("two_full.png"));
    // One configuration request and six images.
    EXPECT_EQ(server.totalHits(), 7);
    EXPECT_TRUE(cached("two_full.png"));

    restart();
    testsupport::HttpReply failing;
    failing.status = 500;
    // The configuration request now fails, so the flag and the list checked below have to come
    // from the reply saved before the restart.
    server.set(configPath(), failing);
    RkGame::getInstance()->requestData();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(RkGame::getInstance()->isAppflyer);
    ASSERT_EQ(promo()->getTotalAppLink(), 2);
    EXPECT_EQ(promo()->apps[0]->package, "a.one");
    EXPECT_EQ(server.totalHits(), 8) << "only the configuration request; every image comes from the cache";
    EXPECT_EQ(promo()->imagesReady, 6);
    expectOnlyInsideTheWritableFolder();
}

}  // namespace
