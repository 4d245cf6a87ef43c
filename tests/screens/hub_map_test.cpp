// The level map: the levels and stars of a city, the path reveal of a newly opened level and its unlock
// conversation, the city arrows and their slide, locked cities, map versions, its buttons, the layout by
// screen ratio and the back-key chain.
#include <gtest/gtest.h>

#include "battle/Level.h"
#include "battle/NodeConversation.h"
#include "core/SaveLoadData.h"
#include "core/VisibleRect.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "screens/LayerAchievement.h"
#include "screens/LayerBuyBullet.h"
#include "screens/LayerGift.h"
#include "screens/LayerMenu.h"
#include "screens/LayerMissionInfo.h"
#include "screens/LayerNotEnoughCoin.h"
#include "screens/LayerQuestion.h"
#include "screens/LayerSelectWeapon.h"
#include "screens/LayerSetting.h"
#include "screens/LayerShop.h"
#include "screens/LayerSpin.h"
#include "screens/LayerStatictis.h"
#include "screens/hub_fixture.h"

namespace {

using hubtest::Heard;

class HubMapTest : public hubtest::HubFixture {
protected:
    // One level done and its story seen: the boot ends on the menu.
    void bootOneLevelDone(bool revealed = false) {
        bootWith([revealed] {
            SaveLoadData::saveTotalLevelComplete(1);
            SaveLoadData::saveTotalCoin(500);
            SaveLoadData::saveTotalMoney(7);
            SaveLoadData::saveStarWithLevelMap("1", 2);
            if (revealed) {
                SaveLoadData::saveNewLevelComplete(false);
                SaveLoadData::saveBool(LayerSelectLevel::pathRevealedKey(2), true);
            }
        });
    }

    static bool visible(const std::string& path) {
        eng::Node* node = eng::TestDriver::findNode(path);
        return node && node->isVisibleInTree();
    }

    static eng::Node* conversationButton(LayerSelectLevel* map) {
        return findBelow(findBelow(map->conversation, "boardButton"), "button");
    }
};

TEST_F(HubMapTest, ANewLevelsPathPopsInThenItsConversationPaysToTheLabels) {
    bootOneLevelDone();
    frames(150);  // the menu's intro is over
    LayerSelectLevel* map = LayerSelectLevel::create();
    map->replaceScene();
    EXPECT_EQ(map->coinLabel->getString(), "500");
    EXPECT_EQ(map->moneyLabel->getString(), "7");
    EXPECT_FALSE(map->canSelectLevel);
    frames(1);  // the map enters at the end of this frame

    // City 1 shows levels 1 and 2, "safe" with their pictures and the stars won; level 3 is hidden.
    EXPECT_TRUE(visible(levelPath(1, "arrow_S")));
    EXPECT_FALSE(visible(levelPath(1, "arrow_A")));
    EXPECT_TRUE(visible(levelPath(1, "icon/image")));
    EXPECT_TRUE(visible(levelPath(1, "icon/star_2")));
    EXPECT_FALSE(visible(levelPath(1, "icon/star_3")));
    EXPECT_NE(eng::TestDriver::findNode(levelPath(2)), nullptr);
    EXPECT_EQ(eng::TestDriver::findNode(levelPath(3)), nullptr);
    EXPECT_EQ(eng::TestDriver::findNode(mapPath("map/map/map3")), nullptr);
    EXPECT_EQ(eng::TestDriver::findNode(mapPath("map/map/pathNode/way2")), nullptr);
    eng::Node* dot = eng::TestDriver::findNode(mapPath("map/map/pathNode/way1/1"));
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->getScaleX(), 0.0f);

    // Dot b pops at 1 + 0.3 b s, the icon at 1.2 + 0.3 x 4 s, counted from the frame the map entered.
    std::vector<Heard> heard = listen(99);
    EXPECT_EQ(heard, (std::vector<Heard>{{78, "sfx/level_move.mp3"}, {96, "sfx/level_move.mp3"}}));
    // A level tap while the path is being revealed does nothing.
    ASSERT_TRUE(driver.tap(levelPath(1, "arrow_S")));
    EXPECT_EQ(runningScene()->getChildByName("LayerMissionInfo"), nullptr);
    heard = listen(72);  // the tap took two frames: the icon pops at 2.4 s, frame 144
    EXPECT_EQ(heard, (std::vector<Heard>{{13, "sfx/level_move.mp3"}, {43, "sfx/level_unlock.mp3"}}));
    EXPECT_EQ(dot->getScaleX(), 1.0f);
    EXPECT_EQ(map->conversation, nullptr);
    frames(1);  // 2.9 s
    ASSERT_NE(map->conversation, nullptr);
    EXPECT_TRUE(map->isConversationShowing());
    EXPECT_TRUE(map->canSelectLevel);
    EXPECT_FALSE(SaveLoadData::isNewLevelComplete(true));
    EXPECT_TRUE(SaveLoadData::loadBool(LayerSelectLevel::pathRevealedKey(2), false));

    // While it shows, the map's buttons and the back key do nothing.
    ASSERT_TRUE(driver.tap(mapPath("settingBtn")));
    driver.keyTap(eng::EventKeyboard::KeyCode::KEY_BACK);
    frames(30);
    EXPECT_EQ(runningScene()->getChildByName("LayerSetting"), nullptr);
    EXPECT_EQ(runningChild<LayerSelectLevel>(), map);

    eng::Node* reward = conversationButton(map);
    ASSERT_NE(reward, nullptr);
    driver.tapAt(eng::TestDriver::worldCentre(reward));
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 600);
    EXPECT_EQ(SaveLoadData::loadTotalMoney(0), 9);
    EXPECT_EQ(map->coinLabel->getString(), "600");
    EXPECT_EQ(map->moneyLabel->getString(), "9");
    EXPECT_FALSE(map->isConversationShowing());

    // Now a level tap opens its briefing, owning the level.
    ASSERT_TRUE(driver.tap(levelPath(2, "arrow_S")));
    auto* briefing = dynamic_cast<LayerMissionInfo*>(runningScene()->getChildByName("LayerMissionInfo"));
    ASSERT_NE(briefing, nullptr);
    EXPECT_FALSE(briefing->inBattle);
    ASSERT_NE(briefing->level, nullptr);
    EXPECT_EQ(briefing->level->levelId, 2);

    // The reveal does not come again.
    eng::AudioEngine::clearCalls();
    openMap();
    frames(200);
    EXPECT_EQ(plays("sfx/level_move.mp3"), 0);
    EXPECT_EQ(runningChild<LayerSelectLevel>()->conversation, nullptr);
}

// Leaving the map while the path is being revealed loses nothing: the reveal, and the conversation with its
// reward, come when the map is built again.
TEST_F(HubMapTest, LeavingDuringTheRevealKeepsItForTheNextVisit) {
    bootOneLevelDone();
    openMap();
    ASSERT_TRUE(driver.tap(mapPath("backBtn")));
    frames(30);
    ASSERT_NE(runningChild<LayerMenu>(), nullptr);
    EXPECT_TRUE(SaveLoadData::isNewLevelComplete(true));
    EXPECT_FALSE(SaveLoadData::loadBool(LayerSelectLevel::pathRevealedKey(2), false));
    LayerSelectLevel* map = openMap();
    frames(200);
    ASSERT_NE(map->conversation, nullptr);
    EXPECT_TRUE(map->isConversationShowing());
}

TEST_F(HubMapTest, NextCitySlidesInWithTheArrowsDisabledAndIsLocked) {
    bootOneLevelDone(true);
    LayerSelectLevel* map = openMap();
    EXPECT_FALSE(visible(mapPath("backMapBtn")));
    EXPECT_TRUE(visible(mapPath("nextMapBtn")));
    eng::Node* oldCity = eng::TestDriver::findNode(mapPath("map/map"));
    ASSERT_TRUE(driver.tap(mapPath("nextMapBtn")));
    EXPECT_EQ(map->currentCity, 2);
    EXPECT_EQ(SaveLoadData::loadInteger("con_me_map_city", 1), 2);
    EXPECT_TRUE(visible(mapPath("backMapBtn")));
    EXPECT_FALSE(map->backMapButton->isEnabled());
    EXPECT_FALSE(map->nextMapButton->isEnabled());
    eng::Node* city = eng::TestDriver::findNode(mapPath("map/map"));
    ASSERT_NE(city, nullptr);
    EXPECT_NE(city, oldCity);
    EXPECT_GT(city->getPositionX(), 0.0f);

    // Locked: 1 / 6 + 1 < 2; its star label stays hidden, (1 + 1) / 6 + 1 being 1; no level icons.
    ASSERT_NE(city->getChildByName("lock_map"), nullptr);
    EXPECT_FALSE(visible(mapPath("map/map/lock_map/lbStars")));
    auto* image = dynamic_cast<eng::LayerColor*>(city->getChildByName("Image_1"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getColor(), eng::Color3B(50, 50, 50));
    EXPECT_EQ(eng::TestDriver::findNode(levelPath(7)), nullptr);
    EXPECT_EQ(city->getChildByName("map1"), nullptr);

    // The slide lasts 1280 / 2000 s (38.4 frames); the tap's own frame was the first.
    frames(37);
    EXPECT_FALSE(map->nextMapButton->isEnabled());
    frames(2);
    EXPECT_TRUE(map->backMapButton->isEnabled());
    EXPECT_TRUE(map->nextMapButton->isEnabled());
    EXPECT_EQ(city->getPositionX(), 0.0f);
    EXPECT_EQ(map->mapHolder->getChildrenCount(), 1u);

    ASSERT_TRUE(driver.tap(mapPath("backMapBtn")));
    EXPECT_EQ(map->currentCity, 1);
    frames(40);
    EXPECT_FALSE(visible(mapPath("backMapBtn")));
    EXPECT_NE(eng::TestDriver::findNode(levelPath(2)), nullptr);
}

TEST_F(HubMapTest, TheCityAfterTheLastLevelShowsTheStarsItNeeds) {
    bootWith([] {
        SaveLoadData::saveTotalLevelComplete(5);
        SaveLoadData::saveTotalStar(7);
        SaveLoadData::saveNewLevelComplete(false);
        SaveLoadData::saveInteger("con_me_map_city", 2);
    });
    openMap();
    EXPECT_TRUE(visible(mapPath("map/map/lock_map/lbStars")));
    EXPECT_EQ(textAt(mapPath("map/map/lock_map/lbStars")), "7/12");
}

TEST_F(HubMapTest, AnotherMapVersionShowsTheAlertWithoutThePicture) {
    bootWith([] {
        SaveLoadData::saveTotalLevelComplete(2);
        SaveLoadData::saveNewLevelComplete(false);
        SaveLoadData::saveMapVersion(2, "3_1");
    });
    LayerSelectLevel* map = openMap();
    EXPECT_TRUE(visible(levelPath(1, "arrow_S")));
    EXPECT_TRUE(visible(levelPath(2, "arrow_A")));
    EXPECT_FALSE(visible(levelPath(2, "arrow_S")));
    EXPECT_FALSE(visible(levelPath(2, "icon/image")));
    EXPECT_TRUE(visible(levelPath(3, "arrow_S")));
    ASSERT_TRUE(map->canSelectLevel);
    ASSERT_TRUE(driver.tap(levelPath(2, "arrow_A")));
    auto* briefing = dynamic_cast<LayerMissionInfo*>(runningScene()->getChildByName("LayerMissionInfo"));
    ASSERT_NE(briefing, nullptr);
    EXPECT_EQ(briefing->level->levelId, 2);
}

TEST_F(HubMapTest, EnteringHidesTheBannerAsksForAVideoAndWritesTheSave) {
    bootOneLevelDone(true);
    host::SimulatedHost::answers().rewardAdReady = false;
    host::SimulatedHost::clearMessages();
    SaveLoadData::saveTotalCoin(777);
    openMap();
    EXPECT_EQ(host::SimulatedHost::countMessages("hideAdmobBanner"), 1u);
    EXPECT_GE(host::SimulatedHost::countMessages("loadAdmobReward"), 1u);
    newProcess();
    SaveLoadData::LoadAll();
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 777);
}

TEST_F(HubMapTest, EachButtonOpensItsScreen) {
    bootOneLevelDone(true);
    struct Case {
        const char* button;
        const char* opens;
    };
    const Case cases[] = {{"settingBtn", "LayerSetting"},
                          {"moreGameBtn", "LayerGift"},
                          {"shopBtn", "LayerShop"},
                          {"bar_coin/coinBtn", "LayerShop"},
                          {"bar_dollar/moneyBtn", "LayerShop"},
                          {"achievementBtn", "LayerAchievement"},
                          {"statictisBtn", "LayerStatictis"},
                          {"spinBtn", "LayerSpin"}};
    openMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const int clicks = plays("sfx/sound_click.mp3");
        ASSERT_TRUE(driver.tap(mapPath(c.button)));
        EXPECT_EQ(plays("sfx/sound_click.mp3"), clicks + 1);
        eng::Node* overlay = runningScene()->getChildByName(c.opens);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(runningScene()->getChildrenCount(), 2u);
        overlay->removeFromParent();
    }
    ASSERT_TRUE(driver.tap(mapPath("backBtn")));
    frames(30);
    EXPECT_NE(runningChild<LayerMenu>(), nullptr);
}

// The back key closes the first overlay of the chain that is open (the pop-ups over the briefing and the
// shop before them), one per press, and opens the menu once none is left.
TEST_F(HubMapTest, BackKeyClosesOneOverlayAtATimeInChainOrder) {
    bootOneLevelDone(true);
    openMap();
    eng::Scene* scene = runningScene();
    LayerSetting::create()->addToCurrentScene();
    LayerGift::create()->addToCurrentScene();
    LayerShop::create()->addToCurrentScene();
    LayerAchievement::create()->addToCurrentScene();
    LayerStatictis::create()->addToCurrentScene();
    LayerSpin::create()->addToCurrentScene();
    LayerMissionInfo* briefing = LayerMissionInfo::create();
    briefing->loadInfo(Level::create(1));
    briefing->addToCurrentScene();
    LayerSelectWeapon::create()->addToCurrentScene();
    LayerBuyBullet::create()->addToCurrentScene();
    LayerNotEnoughCoin* offer = LayerNotEnoughCoin::create();
    offer->addToCurrentScene();
    offer->loadCoin(100);
    LayerQuestion* question = LayerQuestion::create();
    question->setType(LayerQuestion::kResetData);
    question->addToCurrentScene();
    EXPECT_FALSE(scene->getChildByName("LayerSetting")->isVisible()) << "the dialog hides the settings";

    const char* order[] = {"LayerQuestion", "LayerNotEnoughCoin", "LayerBuyBullet",   "LayerSelectWeapon",
                           "LayerSpin",     "LayerStatictis",     "LayerAchievement", "LayerShop",
                           "LayerGift",     "LayerSetting",       "LayerMissionInfo"};
    for (const char* name : order) {
        SCOPED_TRACE(name);
        ASSERT_NE(scene->getChildByName(name), nullptr);
        driver.keyTap(eng::EventKeyboard::KeyCode::KEY_BACK);
        frames(40);  // the pop-ups that close with their "out" clip
        EXPECT_EQ(scene->getChildByName(name), nullptr);
        if (std::string(name) == "LayerQuestion") {
            EXPECT_TRUE(scene->getChildByName("LayerSetting")->isVisible());
        }
    }
    EXPECT_EQ(runningScene(), scene);
    driver.keyTap(eng::EventKeyboard::KeyCode::KEY_BACK);
    frames(30);
    EXPECT_NE(runningChild<LayerMenu>(), nullptr);
}

// The buttons' places by screen ratio, in the screen file's space (its centre at the visible centre).
TEST_F(HubMapTest, ButtonsFollowTheScreenRatio) {
    struct Case {
        float width, height;
        float shop, statistics, spin, achievements, backMap, nextMap, back, setting, moreGame;
    };
    // The designed places: shop 580, statistics 400, spin 300, achievements 500, arrows -580 / 580,
    // back -580, settings 580, more games 580 (below settings). Every ratio below 1.78 shows 1280 design
    // units across.
    const Case cases[] = {
        {1280, 720, 580, 400, 300, 500, -580, 580, -580, 580, 580},
        {1024, 768, 580, 400, 300, 500, -580, 580, -580, 580, 580},
        {960, 640, 580, 440, 370, 510, -600, 600, -575, 575, 575},
        {1280, 800, 580, 420, 335, 500, -600, 600, -575, 575, 575},
        {800, 480, 570, 410, 320, 500, -600, 600, -575, 575, 575},
    };
    forEachScreenSize(cases, [&](const Case& c) {
        bootWith([] { SaveLoadData::saveTotalLevelComplete(1); }, c.width, c.height);
        openMap();
        auto x = [](const char* name) {
            eng::Node* node = eng::TestDriver::findNode(mapPath(name));
            return node ? node->getPositionX() : -9999.0f;
        };
        EXPECT_FLOAT_EQ(x("shopBtn"), c.shop);
        EXPECT_FLOAT_EQ(x("statictisBtn"), c.statistics);
        EXPECT_FLOAT_EQ(x("spinBtn"), c.spin);
        EXPECT_FLOAT_EQ(x("achievementBtn"), c.achievements);
        EXPECT_FLOAT_EQ(x("backMapBtn"), c.backMap);
        EXPECT_FLOAT_EQ(x("nextMapBtn"), c.nextMap);
        EXPECT_FLOAT_EQ(x("backBtn"), c.back);
        EXPECT_FLOAT_EQ(x("settingBtn"), c.setting);
        EXPECT_FLOAT_EQ(x("moreGameBtn"), c.moreGame);
    });
}

// A saved city outside 1 to 8 shows the nearest real one instead of an empty map.
TEST_F(HubMapTest, ASavedCityOutOfRangeShowsTheNearestCity) {
    eachOnAFreshStart({0, 9, -3}, [&](int saved) {
        SCOPED_TRACE(saved);
        bootWith([saved] {
            SaveLoadData::saveTotalLevelComplete(1);
            SaveLoadData::saveInteger("con_me_map_city", saved);
        });
        LayerSelectLevel* map = openMap();
        EXPECT_EQ(map->currentCity, saved < 1 ? 1 : 8);
        EXPECT_NE(eng::TestDriver::findNode(mapPath("map/map")), nullptr);
    });
}

// A level whose map does not load has nothing to play: its icon opens no briefing.
TEST_F(HubMapTest, ALevelWithoutAMapOpensNoBriefing) {
    bootWith([] {
        SaveLoadData::saveTotalLevelComplete(11);
        SaveLoadData::saveTotalStar(12);
        SaveLoadData::saveNewLevelComplete(false);
        SaveLoadData::saveInteger("con_me_map_city", 2);
    });
    Level* probe = Level::create(12);
    const bool loaded = probe->isLoaded();
    probe->release();
    ASSERT_FALSE(loaded) << "the sample pack has no map of level 12";
    LayerSelectLevel* map = openMap();
    ASSERT_TRUE(map->canSelectLevel);
    ASSERT_TRUE(driver.tap(levelPath(12, "arrow_S")));
    EXPECT_EQ(runningScene()->getChildByName("LayerMissionInfo"), nullptr);
    ASSERT_TRUE(driver.tap(levelPath(11, "arrow_S")));
    EXPECT_NE(runningScene()->getChildByName("LayerMissionInfo"), nullptr);
}

// The grid node fills its cells row by row from the top left.
TEST(HubListView, ItemsFillTheGridRowByRowFromTheTopLeft) {
    MyListView* grid = MyListView::create(2, 2);
    ASSERT_NE(grid, nullptr);
    grid->retain();
    grid->setContentSize(eng::Size(200, 100));
    const eng::Vec2 expected[] = {{50, 75}, {150, 75}, {50, 25}, {150, 25}};
    for (const eng::Vec2& place : expected) {
        eng::Node* item = eng::Node::create();
        grid->addItem(item);
        EXPECT_EQ(item->getPosition(), place);
        EXPECT_EQ(item->getParent(), grid);
    }
    EXPECT_EQ(grid->items.size(), 4u);
    grid->release();
}

}  // namespace
