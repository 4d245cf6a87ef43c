// Walks through the hub screens of the whole game, headless: the runner from a fresh start into the
// battle of level 1 and from a save with a level done to the menu and on to the level map, a walk by
// touches from the menu over the map's path reveal and unlock conversation to the next city, and the
// pictures of the menu and the level map at three screen sizes.
#include <gtest/gtest.h>

#include <sstream>

#include "app/GameApplication.h"
#include "app/GameRunner.h"
#include "app/RunnerOptions.h"
#include "battle/NodeConversation.h"
#include "core/SaveLoadData.h"
#include "core/VisibleRect.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Button.h"
#include "screens/LayerMenu.h"
#include "screens/hub_fixture.h"

namespace {

using hubtest::Heard;

class HubWalkTest : public hubtest::HubFixture {
protected:
    // The runner with its default options on the sample pack and this test's writable folder; what it
    // printed.
    std::string runTheRunner() {
        registerGame();
        RunnerOptions options;
        options.resources = DEADHOLM_RESOURCES_DIR;
        options.writable = writable;
        options.quiet = false;
        testing::internal::CaptureStdout();
        int status = runGame(options);
        std::string printed = testing::internal::GetCapturedStdout();
        eng::LogRecord::setEcho(false);
        EXPECT_EQ(status, 0);
        return printed;
    }

    // Boots a save with one level done on screens of 1280x720, 960x640 and 1024x768 in turn and runs the
    // walk on each.
    template <class Walk>
    void atThreeSizes(Walk walk) {
        struct Size {
            float width, height;
        };
        forEachScreenSize({Size{1280, 720}, Size{960, 640}, Size{1024, 768}}, [&](const Size& size) {
            bootWith(
                [] {
                    SaveLoadData::saveTotalLevelComplete(1);
                    SaveLoadData::saveNewLevelComplete(false);
                },
                size.width, size.height);
            walk();
        });
    }

    // The node's box in world (design) space.
    static eng::Rect worldBox(const eng::Node* node) {
        eng::Rect box = node->getBoundingBox();
        const eng::Node* parent = node->getParent();
        eng::Vec2 a = parent ? parent->convertToWorldSpace(box.origin) : box.origin;
        eng::Vec2 b = parent ? parent->convertToWorldSpace(eng::Vec2(box.getMaxX(), box.getMaxY())) : a;
        return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }

    static void expectOnScreen(const std::string& path) {
        SCOPED_TRACE(path);
        eng::Node* node = eng::TestDriver::findNode(path);
        ASSERT_NE(node, nullptr);
        const eng::Rect screen = VisibleRect::getVisibleRect();
        const eng::Rect box = worldBox(node);
        EXPECT_GT(box.size.width, 0.0f);
        EXPECT_GE(box.getMinX(), screen.getMinX());
        EXPECT_LE(box.getMaxX(), screen.getMaxX());
        EXPECT_GE(box.getMinY(), screen.getMinY());
        EXPECT_LE(box.getMaxY(), screen.getMaxY());
    }

    // The picture's pixel at a world (design) point.
    static eng::Color4B pixelAt(const eng::Canvas& canvas, const eng::Vec2& world) {
        const eng::Vec2 origin = VisibleRect::getVisibleRect().origin;
        return canvas.getPixel(static_cast<int>(world.x - origin.x), static_cast<int>(world.y - origin.y));
    }
};

TEST_F(HubWalkTest, TheRunnerPlaysAFreshStartIntoTheFirstBattle) {
    std::string printed = runTheRunner();
    EXPECT_NE(printed.find("frame 157: eng::Scene [LayerStory]"), std::string::npos) << printed;
    EXPECT_NE(printed.find("frame 517: eng::Scene [LayerGamePlay]"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("LayerMissionInfo"), std::string::npos) << "level 1 starts without a briefing";
    // The battle wrote the save file: the second part's version and both story flags.
    newProcess();
    SaveLoadData::LoadAll();
    EXPECT_EQ(SaveLoadData::loadMapVersion(0, "0"), "0_0");
    EXPECT_TRUE(SaveLoadData::loadBool("con_me_no_chu_0", false));
    EXPECT_TRUE(SaveLoadData::loadBool("con_me_no_chu_0_0", false));
}

TEST_F(HubWalkTest, TheRunnerOpensTheMenuAfterALevelAndItsPlayLeadsToTheLevelMap) {
    earlierRun([] { SaveLoadData::saveTotalLevelComplete(1); });
    std::string printed = runTheRunner();
    EXPECT_NE(printed.find("frame 157: eng::Scene [LayerMenu]"), std::string::npos) << printed;
    ASSERT_NE(runningChild<LayerMenu>(), nullptr);
    ASSERT_TRUE(driver.tap("/layer_menu/playbtn"));
    frames(30);
    EXPECT_NE(runningChild<LayerSelectLevel>(), nullptr);
}

// A whole walk by touches: menu, level map with level 2 just opened, its conversation's reward, the next
// city, back to the first one and to the menu.
TEST_F(HubWalkTest, FromTheMenuOverANewlyOpenedLevelToTheNextCity) {
    earlierRun([] {
        SaveLoadData::saveTotalLevelComplete(1);
        SaveLoadData::saveTotalCoin(250);
    });
    startUp();
    for (int n = 0; n < 400 && !runningChild<LayerMenu>(); ++n) frames(1);
    ASSERT_NE(runningChild<LayerMenu>(), nullptr);
    EXPECT_EQ(host::SimulatedHost::countMessages("logEvent"), 2u) << "LAYER_WELCOME, then LAYER_MENU";
    std::vector<Heard> intro = listen(150);
    ASSERT_EQ(intro.size(), 5u);
    EXPECT_EQ(intro[4].frame - intro[0].frame, 90) << "from 0.8 s to 2.3 s";

    ASSERT_TRUE(driver.tap("/layer_menu/playbtn"));
    std::vector<Heard> reveal = listen(200, "sfx/level_move.mp3");
    ASSERT_EQ(reveal.size(), 3u);
    EXPECT_EQ(reveal[1].frame - reveal[0].frame, 18);
    EXPECT_EQ(reveal[2].frame - reveal[1].frame, 18);
    LayerSelectLevel* map = runningChild<LayerSelectLevel>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->isConversationShowing());
    EXPECT_EQ(textAt(mapPath("bar_coin/coinLb")), "250");
    eng::Node* reward = findBelow(findBelow(map->conversation, "boardButton"), "button");
    ASSERT_NE(reward, nullptr);
    driver.tapAt(eng::TestDriver::worldCentre(reward));
    EXPECT_EQ(textAt(mapPath("bar_coin/coinLb")), "350");

    ASSERT_TRUE(driver.tap(mapPath("nextMapBtn")));
    EXPECT_FALSE(map->nextMapButton->isEnabled());
    EXPECT_FALSE(map->backMapButton->isEnabled());
    frames(40);
    EXPECT_TRUE(map->nextMapButton->isEnabled());
    EXPECT_NE(eng::TestDriver::findNode(mapPath("map/map/lock_map")), nullptr);
    ASSERT_TRUE(driver.tap(mapPath("backMapBtn")));
    frames(40);
    EXPECT_NE(eng::TestDriver::findNode(levelPath(2)), nullptr);
    driver.keyTap(eng::EventKeyboard::KeyCode::KEY_BACK);
    frames(30);
    EXPECT_NE(runningChild<LayerMenu>(), nullptr);
    // The map wrote the save file when it was built; the reward came after and waits for the next write.
    newProcess();
    SaveLoadData::LoadAll();
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 350) << "the menu wrote it";
}

// The menu and the level map on screens of 16:9, 3:2 and 4:3: every button and label lies inside the
// screen, the play button and the city show.
TEST_F(HubWalkTest, PicturesOfTheMenuAndTheMapReadRightAtThreeSizes) {
    atThreeSizes([&] {
        frames(200);
        ASSERT_NE(runningChild<LayerMenu>(), nullptr);
        const eng::Size picture = eng::utils::getScreenPictureSize();
        eng::Canvas menu(static_cast<int>(picture.width), static_cast<int>(picture.height));
        eng::utils::renderScreen(menu, false);
        expectOnScreen("/layer_menu/playbtn");
        eng::Node* play = eng::TestDriver::findNode("/layer_menu/playbtn");
        const eng::Color4B black(0, 0, 0, 255);
        EXPECT_NE(pixelAt(menu, eng::TestDriver::worldCentre(play)), black);

        ASSERT_TRUE(driver.tap("/layer_menu/playbtn"));
        frames(30);
        ASSERT_NE(runningChild<LayerSelectLevel>(), nullptr);
        eng::Canvas map(static_cast<int>(picture.width), static_cast<int>(picture.height));
        eng::utils::renderScreen(map, false);
        const std::vector<const char*> buttons = {
            "backBtn",         "settingBtn",          "moreGameBtn",
            "shopBtn",         "achievementBtn",      "statictisBtn",
            "spinBtn",         "nextMapBtn",          "bar_coin/coinBtn",
            "bar_coin/coinLb", "bar_dollar/moneyBtn", "bar_dollar/moneyLb"};
        for (const char* name : buttons) expectOnScreen(mapPath(name));
        // Once laid out for the screen's ratio, no two buttons overlap: each can be tapped.
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                eng::Node* first = eng::TestDriver::findNode(mapPath(buttons[i]));
                eng::Node* second = eng::TestDriver::findNode(mapPath(buttons[j]));
                if (!dynamic_cast<eng::ui::Button*>(first) || !dynamic_cast<eng::ui::Button*>(second))
                    continue;
                EXPECT_FALSE(worldBox(first).intersectsRect(worldBox(second)))
                    << buttons[i] << " and " << buttons[j];
            }
        }
        expectOnScreen(levelPath(1, "arrow_S"));
        expectOnScreen(levelPath(2, "arrow_S"));
        // City 1's ground between the title and the top buttons.
        EXPECT_EQ(pixelAt(map, VisibleRect::center() + eng::Vec2(100, 300)), eng::Color4B(60, 90, 60, 255));
        EXPECT_NE(
            pixelAt(map, eng::TestDriver::worldCentre(eng::TestDriver::findNode(levelPath(1, "arrow_S")))),
            eng::Color4B(60, 90, 60, 255));
    });
}

// The map's pop-ups on screens of 16:9, 3:2 and 4:3: their buttons, labels and rows lie inside the screen.
TEST_F(HubWalkTest, TheMapsPopUpsReadRightAtThreeSizes) {
    struct PopUp {
        const char* button;
        const char* board;
        std::vector<const char*> parts;
    };
    const std::vector<PopUp> popUps = {
        {"statictisBtn",
         "LayerStatictis/layer_statictis/Board/",
         {"backBtn", "lbBtn", "lb_money", "lb_coin", "lb_mission", "lb_kill", "lb_dead"}},
        {"settingBtn",
         "LayerSetting/layer_setting/Board/",
         {"soundBtn", "musicBtn", "closeBtn", "resetBtn", "leaderBoardBtn"}},
        {"moreGameBtn", "LayerGift/layer_gift/Board/", {"closeBtn", "ScrollView_1"}},
        {"achievementBtn",
         "LayerAchievement/layer_achievement/Board/",
         {"backBtn", "today_node/mission_name", "today_node/lb_require", "today_node/btnClaim",
          "achiBoard/item1/mission_name", "achiBoard/item1/btnClaim", "achiBoard/item3/lb_reward"}},
    };
    atThreeSizes([&] {
        openMap();
        for (const PopUp& popUp : popUps) {
            SCOPED_TRACE(popUp.button);
            ASSERT_TRUE(driver.tap(mapPath(popUp.button)));
            frames(30);
            for (const char* part : popUp.parts) expectOnScreen(std::string(popUp.board) + part);
            driver.keyTap(eng::EventKeyboard::KeyCode::KEY_BACK);
            frames(2);
        }
    });
}

}  // namespace
