// The cross-promotion list: reading "otherapp", cache names from image addresses, the choice of an app,
// install-reward flags and links.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/io/UserDefault.h"
#include "engine/platform/RandomEngine.h"
#include "engine/platform/UrlOpener.h"
#include "services/Config.h"
#include "support/http_fixture_services.h"

namespace {

// An "otherapp" element; image addresses shorter than six characters are never downloaded.
std::string app(const std::string& package, const std::string& name, const std::string& inters = "L",
                const std::string& inters2 = "P") {
    // Both icon addresses are empty and the defaults "L" and "P" have one character, so a list
    // made of these elements starts no downloads.
    return R"({"packege":")" + package + R"(","name":")" + name + R"(","interstitial":")" + inters +
           R"(","interstitial_2":")" + inters2 + R"(","moreicon":"","moreicon_2":""})";
}

std::string listOf(const std::string& elements) {
    return R"({"otherapp":[)" + elements + "]}";
}

// Covers the parts of RkAppsLinked that need no image transfer: reading the list, deriving cache
// names, choosing an app and opening it. Tests hand handleAppData a text and check the records
// straight away, without waiting for the network.
class PromoListTest : public RemoteServiceTest {
protected:
    RkAppsLinked* promo() { return RkAppsLinked::getInstance(); }

    std::vector<std::string> packages() {
        std::vector<std::string> out;
        for (const auto& a : promo()->apps) out.push_back(a->package);
        return out;
    }

    // Changes what the host answers, not the list. The service asks the host at the time of the
    // choice, so an install counts without loading the list again.
    static void install(const std::string& package) {
        host::SimulatedHost::answers().installedApps.insert(package);
    }
};

TEST_F(PromoListTest, OrientationPicksTheFullScreenImage) {
    struct Case {
        float width, height;
        bool landscape;
        const char* inters;
    };
    // The square frame gives portrait, so landscape needs a width strictly greater than the
    // height.
    for (const Case& c :
         {Case{1280, 720, true, "L"}, Case{720, 1280, false, "P"}, Case{720, 720, false, "P"}}) {
        // A new instance for each frame size, with the frame set before the list is read, because
        // the orientation decides which address goes into the records.
        RkAppsLinked::destroyInstance();
        setFrame(c.width, c.height);
        promo()->handleAppData(
            listOf(app("a.one", "One") + "," + app("a.two", "Two") + "," + app("a.three", "Three")));
        EXPECT_EQ(promo()->landscape, c.landscape);
        ASSERT_EQ(promo()->appCount, 3);
        for (const auto& record : promo()->apps) EXPECT_EQ(record->interstitialUrl, c.inters);
    }
}

TEST_F(PromoListTest, IncompleteOrUnsafeElementsAreSkippedAndTheOrderKept) {
    // A required key that is absent drops the whole element.
    std::string noIcon2 =
        R"({"packege":"b.no","name":"N","interstitial":"","interstitial_2":"","moreicon":""})";
    // A package id that is not a string drops the element too.
    std::string numberPackage =
        R"({"packege":7,"name":"N","interstitial":"","interstitial_2":"","moreicon":"","moreicon_2":""})";
    // Image addresses of the wrong type are milder: the record stays and its addresses become
    // empty strings.
    std::string numberUrls =
        R"({"packege":"b.urls","name":"U","interstitial":1,"interstitial_2":2,"moreicon":[],"moreicon_2":{}})";
    // The bad elements stand between good ones, so the test shows that reading goes on after each
    // of them. The ids that are refused climb a folder, hold a space, carry a query or have no
    // dot.
    promo()->handleAppData(listOf(app("a.first", "F") + "," + noIcon2 + "," + numberPackage + ",3,\"x\"," +
                                  app("../etc", "T") + "," + app("a b.c", "S") + "," + app("a.b?x=1", "Q") +
                                  "," + app("nodots", "D") + "," + numberUrls + "," + app("a.last", "L")));
    EXPECT_EQ(packages(), (std::vector<std::string>{"a.first", "b.urls", "a.last"}));
    EXPECT_EQ(promo()->appCount, 3);
    EXPECT_EQ(promo()->apps[1]->iconUrl, "");
    EXPECT_EQ(promo()->apps[1]->interstitialUrl, "");
    EXPECT_TRUE(hostLogHas("e:promoted app skipped: its package id is not a plain dotted id"));
    EXPECT_TRUE(promo()->dataHandled);
}

TEST_F(PromoListTest, EachUpdateReplacesTheListAndRecordsOutliveIt) {
    promo()->handleAppData(listOf(app("a.one", "One") + "," + app("a.two", "Two")));
    // The shared record is taken before the list is replaced and must keep its contents
    // afterwards.
    RkAppsLinked::AppPtr kept = promo()->getAppDataAt(0);
    promo()->handleAppData(listOf(app("c.new", "New")));
    EXPECT_EQ(packages(), std::vector<std::string>{"c.new"});
    EXPECT_EQ(promo()->appCount, 1);
    EXPECT_EQ(kept->name, "One") << "a view's record stays valid";

    struct Case {
        const char* text;
        bool logged;
    };
    // The log line appears just for an "otherapp" that is there with the wrong type. Text that
    // does not parse, an object without the key and a top-level array all empty the list silently.
    for (const Case& c :
         {Case{"not json", false}, Case{"{}", false}, Case{R"({"otherapp":{}})", true}, Case{"[1]", false}}) {
        forget();
        // A valid list is loaded first, so the zero below proves that the bad update cleared it.
        promo()->handleAppData(listOf(app("c.new", "New")));
        promo()->handleAppData(c.text);
        EXPECT_EQ(promo()->getTotalAppLink(), 0) << c.text;
        EXPECT_EQ(promo()->appCount, 0) << c.text;
        EXPECT_EQ(hostLogHas("e:otherapp is not an array"), c.logged) << c.text;
    }
}

TEST_F(PromoListTest, CacheNamesComeOnlyFromPlainImageNamesUnderTheUploadFolder) {
    std::string prefix = server.origin() + "/api/data/upload/";
    const std::map<std::string, std::string> cases = {
        {prefix + "icon.png", "icon.png"},
        {prefix + "Shot.JPEG", "Shot.JPEG"},
        {prefix + "a..b.png", ""},
        {prefix + "../escape.png", ""},
        {prefix + "..", ""},
        {prefix + "sub/icon.png", ""},
        {prefix + "back\\slash.png", ""},
        {prefix + "UserDefault.xml", ""},
        {prefix + "com_ra_vav.xml", ""},
        {prefix + "icon.png?v=2", ""},
        {prefix + std::string("nul\0.png", 8), ""},
        {prefix, ""},
        {"http://elsewhere.example/api/data/upload/icon.png", ""},
        {server.origin() + "/api/data/uploadX/icon.png", ""},
        {"short", ""},
    };
    // The NUL case is built with an explicit length of 8, three letters, the NUL and ".png"; a
    // plain literal would end at the NUL. The rules compare the server's origin and the whole
    // folder name, so another host and "uploadX" give no name either.
    for (const auto& [url, name] : cases) EXPECT_EQ(promo()->getFileNameFromUrl(url), name) << url;
    EXPECT_FALSE(promo()->isFileExist(""));
    EXPECT_FALSE(promo()->isFileExist("../http_fixture.h"));
    // A name that passes the rules still gives no path until its file exists.
    EXPECT_EQ(promo()->getFilePathFromUrl(prefix + "icon.png"), "") << "not cached yet";
}

TEST_F(PromoListTest, TheChoiceSkipsInstalledAppsAndFavoursTheFirst) {
    EXPECT_EQ(promo()->getAppData(), nullptr);
    EXPECT_EQ(promo()->getRandomAppIndex(), -1);

    promo()->handleAppData(listOf(app("a.one", "One") + "," + app("a.two", "Two") + "," +
                                  app("a.three", "Three") + "," + app("a.four", "Four", "", "")));
    install("a.one");
    install("a.two");
    install("a.three");
    // Indices 0 to 2 are installed, which leaves one candidate. Twenty draws make it unlikely that
    // a wrong random choice slips by.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(promo()->getRandomAppIndex(), 3);
    // The full-screen choice also needs an image address, and the fourth app was given empty ones.
    EXPECT_EQ(promo()->getRandomAppIndexInter(), -1) << "the only candidate has no full-screen image";
    install("a.four");
    EXPECT_EQ(promo()->getRandomAppIndex(), -1);
    EXPECT_EQ(promo()->getAppData(), nullptr);

    // The assignment replaces the whole set, so indices 1, 2 and 3 are candidates again.
    host::SimulatedHost::answers().installedApps = {"a.one"};
    // A fixed seed makes the draws, and so the result, the same on each run.
    eng::RandomEngine::seed(7);
    std::map<int, int> counts;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) ++counts[promo()->getRandomAppIndex()];
    EXPECT_EQ(counts.count(0), 0u);
    // The first candidate gets 51 of 101 shares, about 0.505, and the other two 25 each, about
    // 0.248. An even choice would give 0.333 to each, far outside the tolerance. With 20000 draws
    // the spread is about 0.0035, so 0.015 leaves ample room for chance.
    EXPECT_NEAR(counts[1] / double(draws), 51.0 / 101, 0.015);
    EXPECT_NEAR(counts[2] / double(draws), 25.0 / 101, 0.015);
    EXPECT_NEAR(counts[3] / double(draws), 25.0 / 101, 0.015);

    forget();
    RkAppsLinked::AppPtr chosen = promo()->getAppData();
    ASSERT_NE(chosen, nullptr);
    EXPECT_NE(chosen->package, "a.one");
    // A single getAppData call logs both names, so the line is written for each candidate and does
    // not tell which app was chosen.
    EXPECT_TRUE(hostLogHas("v:get app with name: Two"));
    EXPECT_TRUE(hostLogHas("v:get app with name: Four"));
}

TEST_F(PromoListTest, LookUpsByIndexAndPackage) {
    // Two records share a package. Both stay in the list, and the look-up by package gives the
    // first.
    promo()->handleAppData(
        listOf(app("a.one", "One") + "," + app("a.two", "Two") + "," + app("a.one", "Again")));
    EXPECT_EQ(promo()->getAppDataAt(-1), nullptr);
    EXPECT_EQ(promo()->getAppDataAt(3), nullptr);
    EXPECT_EQ(promo()->getAppDataAt(1)->name, "Two");
    EXPECT_EQ(promo()->getAppDataByPackageName("a.one")->name, "One");
    // A shortened id finds nothing: the whole package has to match.
    EXPECT_EQ(promo()->getAppDataByPackageName("a.on"), nullptr);
    EXPECT_EQ(promo()->getTotalAppLink(), 3);
}

TEST_F(PromoListTest, InstallRewardFlagsPersistInTheStore) {
    // Without a stored flag the caller's default comes back, whichever it is.
    EXPECT_FALSE(promo()->isReceivedRewardApp("x.y", false));
    EXPECT_TRUE(promo()->isReceivedRewardApp("x.y", true));
    promo()->setReceivedRewardApp("x.y", true);
    // Dropping the store's instance forces the next read to come from what was saved on disk.
    eng::UserDefault::destroyInstance();
    // The key is the package id with "received" put directly behind it. Changing it would make
    // players' stored flags unreadable and rewards payable again.
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("x.yreceived", false));
    EXPECT_TRUE(promo()->isReceivedRewardApp("x.y", false));
}

TEST_F(PromoListTest, LinksGoToTheStoreOrThroughTheAttributionService) {
    RkAppData record{"X", "x.y", "", "", ""};
    EXPECT_EQ(promo()->getAppLinkUrl(record), "market://details?id=x.y");
    RkGame::getInstance()->isAppflyer = true;
    // The name holds a space and an ampersand. Unencoded, the ampersand would end the pid value
    // and start another parameter; encoded it becomes %26 and the space %20.
    Config::APP_NAME = "Dead Streets&more";
    EXPECT_EQ(promo()->getAppLinkUrl(record), "https://app.appsflyer.com/x.y?pid=Dead%20Streets%26more");
    RkAppsLinked::settings().attributionBaseUrl = "https://attribution.example";
    EXPECT_EQ(promo()->getAppLinkUrl(record), "https://attribution.example/x.y?pid=Dead%20Streets%26more");
    // The id is checked when the link is built as well, and a bad one gives an empty link.
    record.package = "x.y&evil=1";
    EXPECT_EQ(promo()->getAppLinkUrl(record), "");
}

TEST_F(PromoListTest, OpeningUsesTheLinkUnlessTheAppIsInstalled) {
    eng::UrlOpener::clear();
    RkAppData record{"X", "x.y", "", "", ""};
    RkGame::getInstance()->isAppflyer = true;
    promo()->openOtherApp(record);
    EXPECT_EQ(eng::UrlOpener::opened(), std::vector<std::string>{"https://app.appsflyer.com/x.y?pid="});

    eng::UrlOpener::clear();
    // Attribution is still switched on, but an installed app goes to the store page all the same.
    install("x.y");
    promo()->openOtherApp(record);
    EXPECT_EQ(eng::UrlOpener::opened(), std::vector<std::string>{"market://details?id=x.y"})
        << "the installed app's own store page, not the attribution link";

    eng::UrlOpener::clear();
    // This record was filled by the caller and did not pass the list reader's check, so
    // openOtherApp has to test the id itself.
    record.package = "x.y/../../z";
    promo()->openOtherApp(record);
    EXPECT_TRUE(eng::UrlOpener::opened().empty());
    EXPECT_TRUE(hostLogHas("e:promoted app not opened: its package id is not a plain dotted id"));
}

TEST_F(PromoListTest, LoadedCompleteNeedsAHandledListWithNothingInFlight) {
    EXPECT_FALSE(promo()->isLoadedComplete());
    // A reply without "otherapp" does not count as handled, although nothing is in flight.
    promo()->handleAppData("{}");
    EXPECT_FALSE(promo()->isLoadedComplete()) << "no otherapp: nothing was handled";
    promo()->handleAppData(listOf(app("a.one", "One")));
    EXPECT_TRUE(promo()->isLoadedComplete());
}

}  // namespace
