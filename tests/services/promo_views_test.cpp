// Cross-promotion views on designer files written by the test: page grids and dots, reward lists and
// their taps, popups with their close button and animations, single items and the list panel's entrance.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "services/RkAdsManager.h"
#include "support/NodeLookup.h"
#include "support/http_fixture_services.h"

namespace {

// Two bare JSON objects with no brackets around them, made to be pasted into the children array
// that pageFile builds. circle_outline is the pattern that is cloned once per page, the clones
// carrying tags from 111 up; circle_full is the single marker that moves to the dot of the current
// page.
const char* kDots = R"({"type":"Node","name":"circle_outline","position":[0,-260]},
                       {"type":"Node","name":"circle_full","position":[0,-260]})";

// Builds a page-view document around the icon fragment. The dots follow icon directly, so icon
// must be empty or end with its own comma, as kIcon and kRewardIcon do; a fragment without it
// would make the JSON invalid.
std::string pageFile(const std::string& name, const std::string& icon) {
    return R"({"root":{"type":"Node","name":")" + name + R"(","children":[
        {"type":"PageView","name":"pageview","size":[800,700],"children":[
            {"type":"Layout","name":"panel","size":[800,700]}]},)" +
           icon + kDots + "]}}";
}

// A fragment for pageFile, hence the trailing comma. The image sits at 75,75, the middle of its
// 150 by 150 cell, and image_download is the node the grid test expects hidden once the app is
// installed.
const char* kIcon = R"({"type":"Layout","name":"icon","size":[150,150],"children":[
    {"type":"ImageView","name":"image","position":[75,75],"size":[128,128]},
    {"type":"Node","name":"image_download"}]},)";

// The same cell with the reward parts added. The text starts as "?", so a test that reads "+5"
// from lb_reward proves that the view wrote it.
const char* kRewardIcon = R"({"type":"Layout","name":"icon","size":[150,150],"children":[
    {"type":"ImageView","name":"image","position":[75,75],"size":[128,128]},
    {"type":"Node","name":"image_download"}, {"type":"Node","name":"image_reward"},
    {"type":"Text","name":"lb_reward","text":"?"}]},)";

// A complete document, unlike the fragments above. The row pattern "item" stands beside the list
// view and not inside it, so the list starts empty and the rows counted by the tests are those the
// view added.
const char* kRewardList = R"({"root":{"type":"Node","name":"reward_list","children":[
    {"type":"ListView","name":"listview","size":[600,400]},
    {"type":"Layout","name":"item","size":[600,100],"children":[
        {"type":"ImageView","name":"image","position":[50,50],"size":[80,80]},
        {"type":"Node","name":"image_download","position":[500,50]},
        {"type":"Text","name":"lb_name","position":[150,50],"text":"name"},
        {"type":"Text","name":"lb_cta","position":[500,50],"text":"cta"},
        {"type":"Node","name":"image_reward","position":[500,50]}]}]}})";

// Holds the horizontal list that ends up inside the list panel: kListPanel has no list view of its
// own, so a list found below the panel shows that this content was placed in it.
const char* kIconList = R"({"root":{"type":"Node","name":"icon_list","children":[
    {"type":"ListView","name":"listview","size":[600,160],"direction":"horizontal"},
    {"type":"Layout","name":"icon","size":[150,150],"children":[
        {"type":"ImageView","name":"image","position":[75,75],"size":[128,128]}]}]}})";

// "in" shows the body at opacity 100, "out" at 50; untouched it stays at 255.
const char* kPopup = R"({"root":{"type":"Node","name":"popup","children":[
    {"type":"Layout","name":"Panel","size":[1280,720]},
    {"type":"Layout","name":"image","size":[800,600],"position":[240,60],"children":[
        {"type":"Button","name":"btn_close","position":[760,560],"size":[60,60]},
        {"type":"Text","name":"lb_desc","position":[400,560],"text":""}]}]},
  "timeline":{"duration":40,"clips":[{"name":"in","start":0,"end":20},{"name":"out","start":21,"end":40}],
    "tracks":[{"path":"image","property":"opacity",
               "frames":[{"frame":0,"value":100,"tween":"step"},{"frame":21,"value":50}]}]}})";

// Each entrance leaves its own opacity on "image": 1 left, 2 right, 3 top, 4 bottom.
const char* kListPanel = R"({"root":{"type":"Node","name":"list_panel","children":[
    {"type":"Layout","name":"image","size":[600,400]}]},
  "timeline":{"duration":40,"clips":[{"name":"in_left","start":0,"end":10},{"name":"in_right","start":11,"end":20},
                                     {"name":"in_top","start":21,"end":30},{"name":"in_bottom","start":31,"end":40}],
    "tracks":[{"path":"image","property":"opacity","frames":[{"frame":0,"value":1,"tween":"step"},
        {"frame":11,"value":2,"tween":"step"},{"frame":21,"value":3,"tween":"step"},{"frame":31,"value":4}]}]}})";

// Fixture that writes its own designer files, points the engine's resource root at them and runs a
// scene, so that views are built, shown and touched through the engine's normal paths. Tests feed
// app data with load(), set the installed apps with install(), build a view through promo(), then
// use show() before tap(), since a view outside the scene cannot be touched.
class PromoViewsTest : public RemoteServiceTest, public testsupport::NodeLookup {
protected:
    // The base set-up has to come first: _res is built from the _dir it provides, and the scene
    // needs the state it prepares.
    void SetUp() override {
        RemoteServiceTest::SetUp();
        _res = _dir + "/res";
        // Both orientation folders get identical files. A difference between landscape and
        // portrait results therefore comes from the view code and the frame size, not from the
        // design.
        for (const char* folder : {"tarvik/lanscape", "tarvik/portrait"}) {
            write(folder, "moregame_pageview_inters.csb", pageFile("pv_inters", ""));
            write(folder, "moregame_pageview_icon.csb", pageFile("pv_icon", kIcon));
            write(folder, "moregame_reward.csb", pageFile("pv_reward", kRewardIcon));
            write(folder, "moregame_reward_list.csb", kRewardList);
            write(folder, "moregame_listview.csb", kIconList);
            write(
                folder, "moregame_inters.csb",
                R"({"root":{"type":"Node","children":[{"type":"Layout","name":"panel","size":[1280,720]}]}})");
            write(folder, "moregame_listview_default.csb", kListPanel);
            // The five popups share one design, so btn_close, lb_desc and the opacity values of
            // the clips mean the same in whichever popup a test opens.
            for (const char* popup : {"moregame_reward_list_default.csb", "moregame_reward_default.csb",
                                      "moregame_inters_default.csb", "moregame_pageview_icon_default.csb",
                                      "moregame_pageview_inters_default.csb"}) {
                write(folder, popup, kPopup);
            }
        }
        // One node used in two files: the plain icon, and the default one that adds an "in" clip.
        // That clip has no tracks, so a test can see it as a running action but not as a change of
        // the picture.
        std::string icon =
            R"({"type":"Node","name":"node","children":[{"type":"ImageView","name":"image","size":[100,100]}]})";
        write("tarvik", "moregame_icon.csb", R"({"root":{"type":"Node","children":[)" + icon + "]}}");
        write("tarvik", "moregame_icon_default.csb",
              R"({"root":{"type":"Node","children":[)" + icon +
                  R"(]},"timeline":{"duration":30,"clips":[{"name":"in","start":0,"end":30}]}})");
        // The row design for the native ad. It lies directly in tarvik, outside the orientation
        // folders, and one copy serves both frames.
        write("tarvik", "ads_native_1.csb",
              R"({"root":{"type":"Node","children":[{"type":"Layout","name":"item","size":[600,120]}]}})");
        // The resource root belongs to a shared instance, not to this fixture, so it stays in
        // force after the test unless TearDown changes it.
        eng::FileUtils::getInstance()->setResourceRoot(_res);
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
    }

    // The root is changed back before the base class cleans up, so the shared FileUtils does not
    // go on pointing at this test's folder in the next test.
    void TearDown() override {
        eng::FileUtils::getInstance()->setResourceRoot("");
        RemoteServiceTest::TearDown();
    }

    // Creates the folder when needed and replaces a file that already exists, which lets a test
    // overwrite a design from SetUp with a broken one. The temporary stream closes at the end of
    // the statement, so the text is on disk before a view reads it.
    void write(const std::string& folder, const std::string& name, const std::string& text) {
        std::filesystem::create_directories(_res + "/" + folder);
        std::ofstream(_res + "/" + folder + "/" + name) << text;
    }

    // An app whose icon and full-screen image are cached unless told otherwise.
    std::string app(const std::string& package, const std::string& name, bool cachedIcon = true) {
        // Besides returning the JSON, this call writes image files, so they exist before load() is
        // reached. With cachedIcon false the record still names its icon URL but no icon file is
        // there; the full-screen image is cached in either case, and a test that wants it missing
        // deletes it.
        std::string icon = uploadUrl(package + ".png");
        std::string full = uploadUrl(package + "_full.png");
        if (cachedIcon) cache(package + ".png", 16);
        cache(package + "_full.png", 32);
        // The values are pasted in without escaping, so package and name must not hold quotes or
        // backslashes. UTF-8 bytes pass through unchanged, which the name-cutting test relies on.
        return R"({"packege":")" + package + R"(","name":")" + name + R"(","interstitial":")" + full +
               R"(","interstitial_2":")" + full + R"(","moreicon":")" + icon + R"(","moreicon_2":""})";
    }
    // Puts a real square PNG where the views look for downloaded images, so no request is needed.
    // Binary mode keeps the bytes exact on platforms that translate line ends.
    void cache(const std::string& name, int size) {
        std::filesystem::create_directories(writable());
        std::string bytes = png(size, size);
        std::ofstream(writable() + name, std::ios::binary) << bytes;
    }
    // Joins the records by hand, with a comma before each one but the first: two records A and B
    // give {"otherapp":[A,B]}. The text goes straight to handleAppData, skipping the download.
    void load(const std::vector<std::string>& elements) {
        std::string text = R"({"otherapp":[)";
        for (std::size_t i = 0; i < elements.size(); ++i) text += (i ? "," : "") + elements[i];
        promo()->handleAppData(text + "]}");
    }
    // Makes packages app.n0, app.n1 and so on, with the index equal to the record's place in the
    // data. The default of -1 matches no index, so every icon is cached; loadNumbered(10, 1)
    // leaves app.n1 without its file.
    void loadNumbered(int count, int withoutIcon = -1) {
        std::vector<std::string> elements;
        for (int i = 0; i < count; ++i) {
            elements.push_back(
                app("app.n" + std::to_string(i), "App " + std::to_string(i), i != withoutIcon));
        }
        load(elements);
    }

    // Asks for the instance on each call and does not keep the pointer, because several tests
    // destroy the instance halfway and a stored pointer would dangle.
    static RkAppsLinked* promo() { return RkAppsLinked::getInstance(); }
    // Changes what the simulated host answers from now on. Nothing is told to the views, so one
    // that is already shown has to ask again to notice.
    static void install(const std::string& package) {
        host::SimulatedHost::answers().installedApps.insert(package);
    }
    // Gives null when no node has that name or when it is of another type, so a test on a view
    // that may be missing should assert the root first.
    static eng::ui::PageView* pagesOf(eng::Node* root) {
        return dynamic_cast<eng::ui::PageView*>(findBelow(root, "pageview"));
    }
    // Searches below the given node at any depth used here, so it works on a bare list view as
    // well as on a popup that holds the list inside its body.
    static eng::ui::ListView* listOf(eng::Node* root) {
        return dynamic_cast<eng::ui::ListView*>(findBelow(root, "listview"));
    }
    // The one step after adding lets the view enter the scene and run its first frame; tests that
    // read an entrance clip's opacity straight afterwards depend on it.
    void show(eng::Node* node) {
        scene->addChild(node);
        driver.step();
    }
    // Sends a touch at the node's centre in world coordinates and calls no handler directly, so
    // visibility and whatever lies on top count as they do for a player.
    void tap(eng::Node* node) { driver.tapAt(eng::TestDriver::worldCentre(node)); }

    std::string _res;
    // Set in SetUp once the resource root is in place; views handed to show() become its children.
    eng::Scene* scene = nullptr;
    eng::TestDriver driver;
};

// Building before any data is loaded must give null, and this has to be checked first because
// load() fills the shared instance. With a single page the dot still exists under tag 111 but is
// hidden together with the marker.
TEST_F(PromoViewsTest, OneFullScreenPageShowsNoDots) {
    EXPECT_EQ(promo()->getMoreGamePageViewInters(), nullptr) << "no apps, no view";
    load({app("a.one", "One")});
    eng::Node* root = promo()->getMoreGamePageViewInters();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(pagesOf(root)->getPages().size(), 1u);
    EXPECT_FALSE(root->getChildByTag(111)->isVisible());
    EXPECT_FALSE(findBelow(root, "circle_full")->isVisible());
    EXPECT_EQ(countNamed(root, "circle_outline"), 1) << "the template is gone, its one clone stays";
}

TEST_F(PromoViewsTest, FullScreenPagesSkipAppsWithoutAnImageAndTheDotFollowsThePage) {
    load({app("a.one", "One"), app("a.two", "Two"), app("a.three", "Three")});
    // The file goes away after the data was loaded, so the test also shows that image files are
    // looked for when the view is built and not when the records arrive.
    std::filesystem::remove(writable() + "a.two_full.png");
    // Set before the view is built; the check below reads the colour from a cloned dot.
    promo()->setPageIndexColor(eng::Color3B(1, 2, 3));
    eng::Node* root = promo()->getMoreGamePageViewInters();
    eng::ui::PageView* pages = pagesOf(root);
    ASSERT_EQ(pages->getPages().size(), 2u);
    // The dots stand 30 apart, at -30 and 0 for these two pages, whereas the icon grid below puts
    // its two at -15 and 15. The marker must match the outline of the page shown, both at the
    // start and after a page change.
    EXPECT_EQ(root->getChildByTag(111)->getPositionX(), -30);
    EXPECT_EQ(root->getChildByTag(112)->getPositionX(), 0);
    EXPECT_EQ(root->getChildByTag(112)->getColor(), eng::Color3B(1, 2, 3));
    eng::Node* full = findBelow(root, "circle_full");
    EXPECT_EQ(full->getPositionX(), -30);
    pages->setCurrentPageIndex(1);
    EXPECT_EQ(full->getPositionX(), 0);
}

// Ten records with one icon missing, in both orientations. Landscape holds 8 slots a page, so page
// 0 shows 7 icons and page 1 shows 2; portrait holds 9, giving 8 and 1. A record keeps the slot of
// its index even when an earlier one has no picture.
TEST_F(PromoViewsTest, IconGridPlacesRecordsBySlotAndPage) {
    struct Case {
        float width, height;
        int perPage;
        eng::Vec2 first, second;
        float dotLeft;
    };
    const Case cases[] = {
        {1280, 720, 8, {95, 300}, {265, 300}, -15},
        {720, 1280, 9, {125, 525}, {295, 525}, -15},
    };
    for (const Case& c : cases) {
        // A new instance for each case drops the previous case's records. The frame is set before
        // the view is built, because it decides the slots per page and the positions.
        RkAppsLinked::destroyInstance();
        setFrame(c.width, c.height);
        loadNumbered(10, 1);
        install("app.n2");
        eng::Node* root = promo()->getMoreGamePageViewIcon();
        ASSERT_NE(root, nullptr);
        eng::ui::PageView* pages = pagesOf(root);
        ASSERT_EQ(pages->getPages().size(), 2u);
        eng::Node* first = pages->getItem(0);
        ASSERT_EQ(first->getChildrenCount(), static_cast<std::size_t>(c.perPage - 1)) << "slot 1 stays empty";
        EXPECT_EQ(first->getChildren().at(0)->getPosition(), c.first);
        // Child 1 is record 2, since record 1 has no icon. Columns are 170 apart, so in landscape
        // it stands at 265 + 170 = 435, not at 265 where closing the gap would put it.
        EXPECT_EQ(first->getChildren().at(1)->getPosition(), c.second + eng::Vec2(170, 0))
            << "record 2 keeps slot 2";
        EXPECT_EQ(pages->getItem(1)->getChildrenCount(), static_cast<std::size_t>(10 - c.perPage));
        EXPECT_EQ(root->getChildByTag(111)->getPositionX(), c.dotLeft);
        EXPECT_EQ(root->getChildByTag(112)->getPositionX(), -c.dotLeft);
        // This child is app.n2, the one installed above. Its image is fully opaque and has no
        // download mark, while the image of an app not yet installed is drawn at opacity 200.
        eng::Node* installed = first->getChildren().at(1);
        EXPECT_FALSE(findBelow(installed, "image_download")->isVisible());
        EXPECT_EQ(findBelow(installed, "image")->getOpacity(), 255);
        EXPECT_EQ(findBelow(first->getChildren().at(0), "image")->getOpacity(), 200);
        EXPECT_EQ(root->getChildByName("icon"), nullptr) << "the icon template is gone";
        EXPECT_EQ(countNamed(root, "circle_outline"), 2);
    }
}

// Four records give two rows: a.two has already been rewarded and a.four has no icon file. The
// rows left show both states, a.one to be installed and a.three installed and ready to pay.
TEST_F(PromoViewsTest, RewardListLeavesOutRewardedAppsAndShortensLongNames) {
    std::string longName = "Zombie Streets Deluxe Edition";  // 29 characters
    load(
        {app("a.one", longName), app("a.two", "Two"), app("a.three", "Three"), app("a.four", "Four", false)});
    promo()->setReceivedRewardApp("a.two", true);
    install("a.three");
    eng::Node* root = promo()->getMoreGameListViewReward();
    eng::ui::ListView* list = listOf(root);
    ASSERT_EQ(list->getItems().size(), 2u);
    // The first 25 characters are kept and three dots are added, so the 29-character name ends
    // after "Edi".
    EXPECT_EQ(textOf(list->getItem(0), "lb_name"), "Zombie Streets Deluxe Edi...");
    EXPECT_EQ(textOf(list->getItem(0), "lb_cta"), "Install");
    EXPECT_TRUE(findBelow(list->getItem(0), "image_download")->isVisible());
    EXPECT_FALSE(findBelow(list->getItem(0), "image_reward")->isVisible());
    EXPECT_EQ(textOf(list->getItem(1), "lb_name"), "Three");
    EXPECT_EQ(textOf(list->getItem(1), "lb_cta"), "+1");
    EXPECT_FALSE(findBelow(list->getItem(1), "image_download")->isVisible());
    EXPECT_TRUE(eng::LogRecord::contains("item 0 x="));
    EXPECT_TRUE(eng::LogRecord::contains("item 1 x="));
    EXPECT_EQ(root->getChildByName("item"), nullptr) << "the row template is gone";
}

// Pins the limit from both sides: 24 characters are shown whole, while 25 already get the dots
// although none of them is dropped. The third name is 26 two-byte letters; a cut at 25 bytes would
// split the thirteenth letter, a cut by characters keeps 25 whole ones.
TEST_F(PromoViewsTest, NamesAreCutByCharactersNotBytes) {
    const std::pair<std::string, std::string> cases[] = {
        {"abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwx"},
        {"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrstuvwxy..."},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9..."},
    };
    for (const auto& [name, shown] : cases) {
        RkAppsLinked::destroyInstance();
        load({app("a.one", name)});
        EXPECT_EQ(textOf(listOf(promo()->getMoreGameListViewReward())->getItem(0), "lb_name"), shown);
    }
}

// Follows both kinds of row through their life. An installed app pays on the first tap, and its
// row is hidden and recorded as rewarded; one not installed opens the store, and pays on a later
// tap once the host reports it installed.
TEST_F(PromoViewsTest, RewardTapsPayInstalledAppsOnceAndWatchTheOthersInstall) {
    load({app("a.one", "One"), app("a.two", "Two")});
    install("a.one");
    int rewards = 0;
    promo()->onReward = [&rewards] { ++rewards; };
    eng::Node* root = promo()->getMoreGameListViewReward();
    show(root);
    eng::ui::ListView* list = listOf(root);
    eng::Node* paid = list->getItem(0);
    eng::Node* pending = list->getItem(1);

    tap(paid);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(paid->isVisible());
    EXPECT_TRUE(promo()->isReceivedRewardApp("a.one", false));
    tap(paid);
    EXPECT_EQ(rewards, 1) << "a hidden row takes no more taps";

    // Empties the record of opened addresses so that the comparison below sees this tap's store
    // page alone.
    eng::UrlOpener::clear();
    tap(pending);
    EXPECT_EQ(eng::UrlOpener::opened(), std::vector<std::string>{"market://details?id=a.two"});
    EXPECT_EQ(rewards, 1) << "opening the store pays nothing";
    EXPECT_EQ(textOf(pending, "lb_cta"), "Install");
    install("a.two");
    // No touch and no rebuild happens here: within half a second the shown row has to find the new
    // install by itself and switch from "Install" to the reward.
    driver.advance(0.5);
    EXPECT_EQ(textOf(pending, "lb_cta"), "+1");
    EXPECT_TRUE(findBelow(pending, "image_reward")->isVisible());
    tap(pending);
    EXPECT_EQ(rewards, 2);

    // A view built afresh leaves both rewarded apps out but still exists with an empty list,
    // unlike the null given when no app data was loaded.
    EXPECT_EQ(listOf(promo()->getMoreGameListViewReward())->getItems().size(), 0u) << "both paid";
}

// The rewarded a.one takes no slot here: a.two moves up to x 95, the first column. That differs
// from the icon grid, where a record without its picture leaves a gap.
TEST_F(PromoViewsTest, RewardGridShowsTheStateAndPaysFromTheIcon) {
    load({app("a.one", "One"), app("a.two", "Two"), app("a.three", "Three")});
    promo()->setReceivedRewardApp("a.one", true);
    install("a.three");
    // Has to be set before the view is built, as the label is checked without a later refresh; 5
    // reads as "+5".
    promo()->rewardAmount = 5;
    eng::Node* root = promo()->getMoreGamePageViewReward();
    show(root);
    eng::Node* page = pagesOf(root)->getItem(0);
    ASSERT_EQ(page->getChildrenCount(), 2u);
    eng::Node* notInstalled = page->getChildren().at(0);
    eng::Node* installed = page->getChildren().at(1);
    EXPECT_EQ(notInstalled->getPosition(), eng::Vec2(95, 290));
    EXPECT_FALSE(findBelow(notInstalled, "lb_reward")->isVisible());
    EXPECT_EQ(findBelow(notInstalled, "image")->getOpacity(), 220);
    EXPECT_EQ(textOf(installed, "lb_reward"), "+5");
    int rewards = 0;
    promo()->onReward = [&rewards] { ++rewards; };
    // The touch goes to the image, not the cell, yet the whole cell is hidden after paying. The
    // tint must be taken off even though the icon disappears on the same tap.
    tap(findBelow(installed, "image"));
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(installed->isVisible());
    EXPECT_EQ(findBelow(installed, "image")->getColor(), eng::Color3B(255, 255, 255)) << "released tint";
}

// Runs the same press twice, ending it once by release and once by cancel, because the tint has to
// be removed on both paths. The step after each touch event lets it be handled before the colour
// is read.
TEST_F(PromoViewsTest, APressedIconStaysGreyThroughMovesUntilTheTouchEndsOrIsCancelled) {
    load({app("a.one", "One"), app("a.two", "Two")});
    const eng::Color3B grey(100, 100, 100), white(255, 255, 255);
    for (bool cancel : {false, true}) {
        eng::Node* root = promo()->getMoreGamePageViewReward();
        show(root);
        eng::Node* image = findBelow(pagesOf(root)->getItem(0)->getChildren().at(0), "image");
        const eng::Vec2 at = eng::TestDriver::worldCentre(image);
        driver.touchBegan(at);
        driver.step();
        EXPECT_EQ(image->getColor(), grey) << cancel;
        driver.touchMoved(at + eng::Vec2(4, 3));
        driver.step();
        EXPECT_EQ(image->getColor(), grey) << "a small move keeps it pressed; cancel " << cancel;
        if (cancel)
            driver.touchCancelled(at + eng::Vec2(4, 3));
        else
            driver.touchEnded(at + eng::Vec2(4, 3));
        driver.step();
        EXPECT_EQ(image->getColor(), white) << cancel;
        // Takes the first round's view out of the scene, so that it does not lie in the same place
        // and compete for the second round's touches.
        root->removeFromParent();
    }
}

// Description and callback are set before the popup is built. The opacity of the body tells which
// clip ran: 100 after "in", 50 after "out".
TEST_F(PromoViewsTest, PopupCloseRunsOnCloseOnceAndRemovesThePopup) {
    load({app("a.one", "One")});
    promo()->description = "Install and earn";
    int closes = 0;
    promo()->onClose = [&closes] { ++closes; };
    eng::Node* popup = promo()->getMoreGamePageViewRewardDefault();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(textOf(popup, "lb_desc"), "Install and earn");
    // The icons in the content have a child called "image" too, so the body is fetched from the
    // popup and the content is then looked up below it.
    eng::Node* body = findBelow(popup, "image");
    EXPECT_NE(findBelow(body, "pv_reward"), nullptr) << "the content sits in the body";
    // Half of the 800 by 600 body, so the content is centred.
    EXPECT_EQ(findBelow(body, "pv_reward")->getPosition(), eng::Vec2(400, 300));
    show(popup);
    EXPECT_EQ(body->getOpacity(), 100) << "in";
    eng::Node* close = findBelow(popup, "btn_close");
    // The content is added to the same body as the button; the higher order keeps the button above
    // it and within reach of taps.
    EXPECT_EQ(close->getLocalZOrder(), 5);
    tap(close);
    tap(close);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(body->getOpacity(), 50) << "out";
    // Holds a reference across the removal. Without it the popup could be freed when it leaves the
    // scene, and reading its parent below would touch a dead object.
    eng::RefPtr<eng::Node> keep(popup);
    driver.advance(0.35);
    EXPECT_EQ(popup->getParent(), nullptr);
}

// The opacity is read after both the showing and the closing tap: "in" would have left 100 and
// "out" 50, so 255 proves that neither clip was played.
TEST_F(PromoViewsTest, WithoutAnimationPopupsHideTheirPanelAndPlayNothing) {
    load({app("a.one", "One")});
    promo()->animated = false;
    eng::Node* popup = promo()->getMoreGamePageViewIconDefault();
    show(popup);
    EXPECT_FALSE(findBelow(popup, "Panel")->isVisible());
    tap(findBelow(popup, "btn_close"));
    EXPECT_EQ(findBelow(popup, "image")->getOpacity(), 255);
}

// Needs a loaded native ad as well as the flag on RkGame. The list then holds two rows, the ad and
// the one app, and the content moves from the centre at y 300 down to 260.
TEST_F(PromoViewsTest, RewardListPopupWithTheNativeAdHidesItOnClose) {
    load({app("a.one", "One")});
    eng::ValueMap ad{{"name", eng::Value("default")}, {"nativeAdData", eng::Value(eng::ValueMap{})}};
    RkAdsManager::getInstance()->loadNativeSuccess(nullptr, eng::Value(ad));
    RkGame::getInstance()->isRewardMoreGameNative = true;
    eng::Node* popup = promo()->getMoreGameListViewRewardDefault();
    ASSERT_NE(popup, nullptr);
    eng::ui::ListView* list = listOf(popup);
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(0)->getName(), "item") << "the native ad comes first";
    EXPECT_EQ(findBelow(popup, "reward_list")->getPosition(), eng::Vec2(400, 260)) << "40 below the centre";
    show(popup);
    // Messages sent while the popup was being shown are dropped, so the count of one covers just
    // the following 0.35 seconds, in which the ad is made visible. Closing then has to send the
    // same message with false.
    forget();
    driver.advance(0.35);
    EXPECT_EQ(host::SimulatedHost::countMessages("setNativeAdVisible"), 1u);
    EXPECT_TRUE(host::SimulatedHost::lastParams("setNativeAdVisible").asValueMap().at("visible").asBool());
    tap(findBelow(popup, "btn_close"));
    EXPECT_FALSE(host::SimulatedHost::lastParams("setNativeAdVisible").asValueMap().at("visible").asBool());
}

// The opacity left on "image" tells which entrance was chosen. In landscape x decides: 100 comes
// from the left, 1000 from the right, and 640, exactly half of 1280, plays none. In portrait y
// decides: 1000 comes from the top and 100 from the bottom.
TEST_F(PromoViewsTest, ListPanelEntranceFollowsWhereThePanelStands) {
    struct Case {
        float width, height;
        eng::Vec2 at;
        int opacity;
    };
    const Case cases[] = {
        {1280, 720, {100, 360}, 1}, {1280, 720, {1000, 0}, 2}, {1280, 720, {640, 0}, 255},
        {720, 1280, {0, 1000}, 3},  {720, 1280, {0, 100}, 4},
    };
    for (const Case& c : cases) {
        RkAppsLinked::destroyInstance();
        setFrame(c.width, c.height);
        EXPECT_EQ(promo()->getMoreGameListViewIconDefault(), nullptr) << "no apps, no panel";
        load({app("a.one", "One")});
        eng::Node* panel = promo()->getMoreGameListViewIconDefault();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(listOf(panel)->getItems().size(), 1u);
        // The position is set before the panel enters the scene, because the entrance depends on
        // it. The panel stays hidden in its first frame and appears within the next tenth of a
        // second, so it is not seen standing still before its clip starts.
        panel->setPosition(c.at);
        show(panel);
        EXPECT_FALSE(panel->isVisible());
        driver.advance(0.1);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(findBelow(panel, "image")->getOpacity(), c.opacity) << c.at.x << "," << c.at.y;
        panel->removeFromParent();
    }
}

// Each kind of item needs its own picture: a.one has the full-screen image but no icon, so with
// a.two installed the icon request fails while the full-screen one succeeds. Once both apps are
// installed neither finds a candidate.
TEST_F(PromoViewsTest, SingleItemsNeedANotInstalledAppWithItsImage) {
    load({app("a.one", "One", false), app("a.two", "Two")});
    install("a.two");
    EXPECT_EQ(promo()->getMoreIcon(), nullptr) << "the only candidate has no icon file";
    EXPECT_NE(promo()->getMoreGameInters(), nullptr);
    install("a.one");
    EXPECT_EQ(promo()->getMoreGameInters(), nullptr);
    EXPECT_EQ(promo()->getMoreIconDefault(), nullptr);
    EXPECT_EQ(promo()->getMoreGameIntersDefault() != nullptr, true) << "the popup comes without content";

    // Replaces the whole set, so a.two counts as not installed again and, having its icon, becomes
    // the candidate.
    host::SimulatedHost::answers().installedApps = {"a.one"};
    eng::Node* icon = promo()->getMoreIconDefault();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(dynamic_cast<eng::ui::ImageView*>(findBelow(icon, "image"))->getImage().getSize().width > 0);
    EXPECT_EQ(icon->getNumberOfRunningActions(), 1u) << "the looped in";
}

// The children are found by name: icon, headline, button and callToAction. With the last one
// missing the call refuses and writes a log line; adding it makes the same node acceptable. A null
// node is refused as well.
TEST_F(PromoViewsTest, FetchFillsACallersNodeOnlyWhenItHasTheFourChildren) {
    load({app("a.one", "One")});
    eng::Node* node = eng::Node::create();
    node->addChild(eng::ui::ImageView::create(), 0, "icon");
    node->addChild(eng::ui::Text::create(), 0, "headline");
    node->addChild(eng::ui::Button::create(), 0, "button");
    EXPECT_FALSE(promo()->fetchMoreGameDataToNode(node));
    EXPECT_FALSE(promo()->fetchMoreGameDataToNode(nullptr));
    EXPECT_TRUE(hostLogHas("e:can be fetch to structure of node"));
    node->addChild(eng::ui::Text::create(), 0, "callToAction");
    EXPECT_TRUE(promo()->fetchMoreGameDataToNode(node));
    EXPECT_EQ(textOf(node, "headline"), "One");
    // With the only app installed the call fails although the node is complete, so false can mean
    // a wrong node or no app to offer.
    install("a.one");
    EXPECT_FALSE(promo()->fetchMoreGameDataToNode(node)) << "no app left to show";
}

// One app is loaded first, as an empty list would give null for another reason and hide what is
// tested. Three files are valid JSON without the needed nodes and one cannot be parsed; both kinds
// must end in null and not in a crash.
TEST_F(PromoViewsTest, DesignerFilesWithoutTheirNodesGiveNoViewAndALogLine) {
    load({app("a.one", "One")});
    // Both folders are overwritten so that the result does not depend on which orientation the
    // frame selects.
    for (const char* folder : {"tarvik/lanscape", "tarvik/portrait"}) {
        write(folder, "moregame_pageview_icon.csb", R"({"root":{"type":"Node"}})");
        write(folder, "moregame_reward_list.csb", R"({"root":{"type":"Node"}})");
        write(folder, "moregame_reward_default.csb", R"({"root":{"type":"Node"}})");
        write(folder, "moregame_inters.csb", "not a designer file");
    }
    EXPECT_EQ(promo()->getMoreGamePageViewIcon(), nullptr);
    EXPECT_EQ(promo()->getMoreGameListViewReward(), nullptr);
    // Reads the same broken list design as the call above, so the variant with the native ad has
    // to give up too, even though the ad's own row file is intact.
    EXPECT_EQ(promo()->getMoreGameListViewRewardWithNativeAd(), nullptr);
    EXPECT_EQ(promo()->getMoreGamePageViewRewardDefault(), nullptr);
    EXPECT_EQ(promo()->getMoreGameInters(), nullptr);
    EXPECT_TRUE(hostLogHas("e:cross-promotion view moregame_pageview_icon.csb lacks its node pageview"));
}

}  // namespace
