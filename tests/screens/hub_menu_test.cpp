// The title screen: its timed intro and title music, "LAYER_MENU", the save it writes, the daily reset it
// runs, the play button's choice between the story and the level map, and the back key.
#include <gtest/gtest.h>

#include "core/DataTodayTask.h"
#include "core/MyData.h"
#include "core/SaveLoadData.h"
#include "engine/platform/Clock.h"
#include "screens/LayerAchievement.h"
#include "screens/LayerMenu.h"
#include "screens/LayerStory.h"
#include "screens/hub_fixture.h"

namespace {

using hubtest::Heard;

class HubMenuTest : public hubtest::HubFixture {
protected:
    // Day d (0-based) of 2027, at noon UTC.
    static void pinDay(int day) { eng::TestDriver::pinClock(1798804800.0 + day * 86400.0); }

    void openMenu() {
        LayerMenu* menu = LayerMenu::create();
        ASSERT_NE(menu, nullptr);
        menu->replaceScene();
    }
};

TEST_F(HubMenuTest, IntroSoundsAtTheirTimesAfterTheMusicThenThePlayButtonPulses) {
    bootWith([] { SaveLoadData::saveTotalLevelComplete(1); });
    ASSERT_NE(runningChild<LayerMenu>(), nullptr);
    frames(200);  // the boot's menu has played its own intro
    eng::AudioEngine::clearCalls();
    host::SimulatedHost::clearMessages();
    openMenu();
    EXPECT_EQ(plays("sfx/bg_music.mp3"), 1);
    EXPECT_EQ(host::SimulatedHost::countMessages("logEvent"), 1u);
    EXPECT_EQ(host::SimulatedHost::lastParams("logEvent").asValueMap().at("eventName").asString(),
              "LAYER_MENU");

    // The scene changes at the end of the first frame; the intro counts from there: 0.8, 1.1, 1.3, 1.8 and
    // 2.3 s are frames 48, 66, 78, 108 and 138 after it.
    std::vector<Heard> heard = listen(170);
    EXPECT_EQ(heard, (std::vector<Heard>{{49, "sfx/zombie_breath_1.mp3"},
                                         {67, "sfx/melee_1.mp3"},
                                         {79, "sfx/rock_damage.mp3"},
                                         {109, "sfx/switch_gun.mp3"},
                                         {139, "sfx/gun_shot_1.mp3"}}));
    EXPECT_EQ(host::SimulatedHost::countMessages("hideAdmobBanner"), 1u);
    // Pulsing from 2.8 s: 0.2 s later the button has grown towards 1.02.
    eng::Node* play = eng::TestDriver::findNode("/layer_menu/playbtn");
    ASSERT_NE(play, nullptr);
    EXPECT_GT(play->getScaleX(), 1.0f);
    EXPECT_LT(play->getScaleX(), 1.02f);
}

TEST_F(HubMenuTest, OpeningWritesTheSaveFile) {
    bootWith([] { SaveLoadData::saveTotalLevelComplete(1); });
    SaveLoadData::saveTotalCoin(4321);
    openMenu();
    newProcess();
    SaveLoadData::LoadAll();
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 4321);
}

// The daily reset at the menu's opening: whenever today's day of the year differs from the stamp (a new
// year or a clock set back included), once a day.
TEST_F(HubMenuTest, DailyResetOnEveryNewDayOnlyOnce) {
    bootWith([] { SaveLoadData::saveTotalLevelComplete(1); });
    ASSERT_FALSE(MyData::getInstance()->todayTasks.empty());
    const std::string task = MyData::getInstance()->todayTasks.at(0)->key;
    struct Case {
        int stamp;
        int today;
        bool reset;
    };
    const Case cases[] = {{0, 0, false},  {364, 2, true},   {364, 0, true},    {359, 0, true},
                          {360, 4, true}, {300, 100, true}, {100, 100, false}, {10, 11, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stamp " + std::to_string(c.stamp) + ", day " + std::to_string(c.today));
        SaveLoadData::saveInteger(LayerAchievement::kDayStampKey, c.stamp);
        SaveLoadData::saveTodayTask(5 - SaveLoadData::loadTodayTask(0));
        SaveLoadData::saveTodayTaskComplete(task, true);
        pinDay(c.today);
        openMenu();
        EXPECT_EQ(SaveLoadData::loadTodayTask(0), c.reset ? 0 : 5);
        EXPECT_EQ(SaveLoadData::isTodayTaskComplete(task, false), !c.reset);
        EXPECT_EQ(SaveLoadData::loadInteger(LayerAchievement::kDayStampKey, -1), c.reset ? c.today : c.stamp);
        // A second opening on the same day changes nothing.
        SaveLoadData::saveTodayTask(3);
        openMenu();
        EXPECT_EQ(SaveLoadData::loadTodayTask(0), c.reset ? 3 : 8);
        frames(30);
    }
}

// The play button: the story of the current map version once when it has a file, else the level map.
TEST_F(HubMenuTest, PlayOpensTheUnseenStoryOnceElseTheLevelMap) {
    struct Case {
        const char* what;
        int levels;
        const char* version0;  // stored map version of level 0, or null
        const char* seen;      // story flag stored true, or null
        const char* storyOf1;  // a story file for version "1", or null
        bool story;
        const char* flag;  // set afterwards
    };
    const Case cases[] = {
        {"after the opening story", 0, "0_0", "con_me_no_chu_0_0", nullptr, false, "con_me_no_chu_0_0"},
        {"unseen opening", 0, nullptr, nullptr, nullptr, true, "con_me_no_chu_0"},
        {"a level done, no story", 1, nullptr, nullptr, nullptr, false, nullptr},
        {"a level done, its story unseen", 1, nullptr, nullptr, "cos/story/story_0.csb", true,
         "con_me_no_chu_1"},
        {"a level done, its story seen", 1, nullptr, "con_me_no_chu_1", "cos/story/story_0.csb", false,
         "con_me_no_chu_1"},
        {"a level done, an empty story entry", 1, nullptr, nullptr, "", false, nullptr},
    };
    eachOnAFreshStart(cases, [&](const Case& c) {
        SCOPED_TRACE(c.what);
        // The boot opens the menu; the case's state is set after it.
        bootWith([&c] {
            SaveLoadData::saveTotalLevelComplete(c.levels);
            SaveLoadData::saveBool("con_me_no_chu_0", true);
        });
        SaveLoadData::saveBool("con_me_no_chu_0", false);
        SaveLoadData::saveMapVersion(0, c.version0 ? c.version0 : "0");
        if (c.seen) SaveLoadData::saveBool(c.seen, true);
        if (c.storyOf1) MyData::getInstance()->story["1"] = c.storyOf1;
        openMenu();
        frames(30);
        ASSERT_NE(runningChild<LayerMenu>(), nullptr);
        ASSERT_TRUE(driver.tap("/layer_menu/playbtn"));
        frames(30);
        EXPECT_EQ(runningScene()->getChildByName("LayerStory") != nullptr, c.story);
        EXPECT_EQ(runningScene()->getChildByName("LayerSelectLevel") != nullptr, !c.story);
        if (c.flag) {
            EXPECT_TRUE(SaveLoadData::loadBool(c.flag, false));
        }
        if (c.story && c.levels > 0) {
            // Seen now: the next menu's play goes to the level map. (The opening story instead moves the
            // version of level 0 on to its second part.)
            openMenu();
            frames(30);
            ASSERT_TRUE(driver.tap("/layer_menu/playbtn"));
            frames(30);
            EXPECT_NE(runningScene()->getChildByName("LayerSelectLevel"), nullptr);
        }
    });
}

TEST_F(HubMenuTest, BackKeyOnlyClicks) {
    bootWith([] { SaveLoadData::saveTotalLevelComplete(1); });
    eng::Scene* menu = runningScene();
    ASSERT_NE(runningChild<LayerMenu>(), nullptr);
    host::SimulatedHost::clearMessages();
    const int clicks = plays("sfx/sound_click.mp3");
    driver.keyTap(eng::EventKeyboard::KeyCode::KEY_BACK);
    frames(30);
    EXPECT_EQ(plays("sfx/sound_click.mp3"), clicks + 1);
    EXPECT_EQ(runningScene(), menu);
    EXPECT_TRUE(host::SimulatedHost::messageNames().empty());
}

}  // namespace
