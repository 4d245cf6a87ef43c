// The pop-ups of the level map: settings (switches, close, the data reset), statistics and the
// leaderboard, the gift grid, and the achievements pop-up opened from the map with its claims.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/DataAchievement.h"
#include "core/MyData.h"
#include "core/SaveLoadData.h"
#include "core/Sound.h"
#include "engine/designer/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "screens/LayerAchievement.h"
#include "screens/LayerCredit.h"
#include "screens/LayerGift.h"
#include "screens/LayerMoreGame.h"
#include "screens/LayerQuestion.h"
#include "screens/LayerSetting.h"
#include "screens/LayerStatictis.h"
#include "screens/LayerStory.h"
#include "screens/LayerWelcome.h"
#include "screens/hub_fixture.h"

namespace {

// Drives the level map's pop-ups by simulated taps and back-key presses, and judges them by the
// node tree, the click sounds played, the messages sent to the host and the save store. A test
// first boots with mapWithOneLevel, which fills the store and opens the map, then calls open to
// raise a pop-up over it. Host messages and click counts pile up as a test runs, so a check clears
// the messages or notes the count just before the action it measures. fromFile swaps the store in
// memory for the one on file, so it tells a written value from one merely set.
class HubOverlaysTest : public hubtest::HubFixture {
protected:
    // The store is filled during the boot, before the map opens, so the map and its pop-ups start
    // from these values. fill runs after the two defaults and may therefore override them; null
    // leaves one completed level and nothing else.
    LayerSelectLevel* mapWithOneLevel(void (*fill)() = nullptr) {
        bootWith([fill] {
            SaveLoadData::saveTotalLevelComplete(1);
            SaveLoadData::saveNewLevelComplete(false);
            if (fill) fill();
        });
        return openMap();
    }
    // Taps the map's button and lets the pop-up's opening clip run.
    void open(const char* button) {
        // A failed ASSERT returns from this helper only, not from the calling test, which carries
        // on without the pop-up and fails at its next lookup.
        ASSERT_TRUE(driver.tap(mapPath(button)));
        frames(25);
    }
    // A path that finds no node reads as hidden, just like a node that is switched off or sits
    // under a hidden parent.
    static bool visible(const std::string& path) {
        eng::Node* node = eng::TestDriver::findNode(path);
        return node && node->isVisibleInTree();
    }
    // What the save file holds under the key, read as a new process would.
    template <class Read>
    auto fromFile(Read read) {
        // The state in memory has to go before LoadAll, or a value that was set but never written
        // could still answer. Afterwards the test goes on with the file's values: unsaved changes
        // are lost.
        SaveXml::destroyInstance();
        SaveLoadData::reset();
        SaveLoadData::LoadAll();
        return read();
    }
    static constexpr const char* kSetting = "LayerSetting/layer_setting/Board";
};

TEST_F(HubOverlaysTest, SettingsSwitchesClickBeforeTheyChangeAndShowTheirMarks) {
    mapWithOneLevel();
    // Drops what the boot and the map sent, so the single banner counted below belongs to the
    // opening of the settings.
    host::SimulatedHost::clearMessages();
    open("settingBtn");
    EXPECT_EQ(host::SimulatedHost::countMessages("showAdmobBanner"), 1u);
    Sound* sound = Sound::getInstance();
    ASSERT_TRUE(sound->isSoundOn());
    struct Step {
        const char* button;
        bool clicks;  // the click plays when the sound is on before the switch
        bool soundOn, musicOn;
    };
    // The steps build on each other and can't be reordered. The first tap finds the sound on, so
    // it clicks and then mutes; the second finds it off, so it is silent and turns it on again.
    // The music taps both click, because the click depends on the sound switch alone.
    const Step steps[] = {{"soundBtn", true, false, true},
                          {"soundBtn", false, true, true},
                          {"musicBtn", true, true, false},
                          {"musicBtn", true, true, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        const int clicks = plays("sfx/sound_click.mp3");
        ASSERT_TRUE(driver.tap(std::string(kSetting) + "/" + step.button));
        EXPECT_EQ(plays("sfx/sound_click.mp3"), clicks + (step.clicks ? 1 : 0));
        EXPECT_EQ(sound->isSoundOn(), step.soundOn);
        EXPECT_EQ(sound->isMusicOn(), step.musicOn);
        // The x mark stands for "off", so it must show exactly when its switch is not on.
        EXPECT_EQ(visible(std::string(kSetting) + "/soundBtn/x"), !step.soundOn);
        EXPECT_EQ(visible(std::string(kSetting) + "/musicBtn/x"), !step.musicOn);
    }
}

// Only the close button writes the save file; the back key closes without writing.
TEST_F(HubOverlaysTest, SettingsCloseButtonWritesTheSaveTheBackKeyDoesNot) {
    eachOnAFreshStart({false, true}, [&](bool button) {
        SCOPED_TRACE(button ? "close button" : "back key");
        mapWithOneLevel();
        open("settingBtn");
        ASSERT_TRUE(driver.tap(std::string(kSetting) + "/musicBtn"));
        host::SimulatedHost::clearMessages();
        if (button) {
            ASSERT_TRUE(driver.tap(std::string(kSetting) + "/closeBtn"));
        } else {
            driver.keyTap(eng::EventKeyboard::KeyCode::KEY_BACK);
        }
        EXPECT_EQ(runningScene()->getChildByName("LayerSetting"), nullptr);
        EXPECT_EQ(host::SimulatedHost::countMessages("hideAdmobBanner"), 1u);
        EXPECT_EQ(fromFile([] { return SaveLoadData::loadBool("jkhjkh2456j", true); }), !button);
    });
}

TEST_F(HubOverlaysTest, ResetAsksThenEmptiesTheStoreAndRebootsIntoTheStory) {
    mapWithOneLevel([] { SaveLoadData::saveTotalCoin(900); });
    open("settingBtn");
    ASSERT_TRUE(driver.tap(std::string(kSetting) + "/resetBtn"));
    frames(25);
    auto* question = LayerQuestion::current();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->messageLabel->getString(), "Do you want to reset ?");
    // The settings are only hidden while the question is up, not removed: the child must still be
    // found here.
    EXPECT_FALSE(runningScene()->getChildByName("LayerSetting")->isVisible());
    ASSERT_TRUE(driver.tap("LayerQuestion/layer_alert/Board/yesBtn"));
    // The result must be above zero: the scene has to change within 120 frames of the answer.
    ASSERT_GT(framesUntilSceneChange(120), 0);
    EXPECT_NE(runningChild<LayerWelcome>(), nullptr);
    // The default of 0 also stands for a missing key, so the 900 coins and the completed level
    // must both be gone.
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 0);
    EXPECT_EQ(SaveLoadData::loadTotalLevelComplete(0), 0);
    // Waits for the welcome scene to end by itself, with 400 frames as the limit so that a stuck
    // boot fails the last check instead of hanging the test.
    for (int n = 0; n < 400 && runningChild<LayerWelcome>(); ++n) frames(1);
    frames(2);
    EXPECT_NE(runningScene()->getChildByName("LayerStory"), nullptr);
}

TEST_F(HubOverlaysTest, StatisticsShowTheTotalsAndTheLeaderboardSubmitsTheScore) {
    // The totals all differ, so a label wired to the wrong total shows up as a wrong number.
    mapWithOneLevel([] {
        SaveLoadData::saveTotalMoney(12);
        SaveLoadData::saveTotalCoin(34);
        SaveLoadData::saveTotalEnemyKilled(56);
        SaveLoadData::saveTotalPlayerDead(7);
        SaveLoadData::saveTotalScore(890);
    });
    host::SimulatedHost::clearMessages();
    open("statictisBtn");
    const std::string board = "LayerStatictis/layer_statictis/Board/";
    EXPECT_EQ(textAt(board + "lb_money"), "12");
    EXPECT_EQ(textAt(board + "lb_coin"), "34");
    // Comes from the one completed level that mapWithOneLevel stores, not from the values filled
    // in above.
    EXPECT_EQ(textAt(board + "lb_mission"), "1");
    EXPECT_EQ(textAt(board + "lb_kill"), "56");
    EXPECT_EQ(textAt(board + "lb_dead"), "7");
    EXPECT_FALSE(visible(board + "achieBtn"));
    EXPECT_EQ(host::SimulatedHost::countMessages("showAdmobBanner"), 1u);

    // The leaderboard of the statistics and of the settings: the score, then every board.
    for (const char* path : {"LayerStatictis/layer_statictis/Board/lbBtn",
                             "LayerSetting/layer_setting/Board/"
                             "leaderBoardBtn"}) {
        SCOPED_TRACE(path);
        // rfind with position 0 is a prefix test. The statistics are already open for the first
        // pass; the settings have to be opened for the second, once the back key has closed the
        // statistics.
        if (std::string(path).rfind("LayerSetting", 0) == 0) open("settingBtn");
        // Must follow the opening: the next check compares the whole list of messages, and the
        // banner shown by the settings would be in it.
        host::SimulatedHost::clearMessages();
        ASSERT_TRUE(driver.tap(path));
        EXPECT_EQ(host::SimulatedHost::messageNames(),
                  (std::vector<std::string>{"submitScore", "showLeaderBoard"}));
        EXPECT_EQ(host::SimulatedHost::lastParams("submitScore").asValueMap().at("score").asInt(), 890);
        EXPECT_EQ(
            host::SimulatedHost::lastParams("submitScore").asValueMap().at("leaderBoardName").asString(),
            "leaderboard_high_score");
        EXPECT_EQ(
            host::SimulatedHost::lastParams("showLeaderBoard").asValueMap().at("leaderBoardName").asString(),
            "All");
        driver.keyTap(eng::EventKeyboard::KeyCode::KEY_BACK);
    }
    // The map is the scene's one remaining child, so the back key closed both pop-ups and left the
    // map in place.
    EXPECT_EQ(runningScene()->getChildrenCount(), 1u);
}

TEST_F(HubOverlaysTest, WithNoScoreTheLeaderboardIsShownWithoutASubmission) {
    // No score is stored here, so the full message list below must lack submitScore, which the
    // test above expects first.
    mapWithOneLevel();
    open("statictisBtn");
    host::SimulatedHost::clearMessages();
    ASSERT_TRUE(driver.tap("LayerStatictis/layer_statictis/Board/lbBtn"));
    EXPECT_EQ(host::SimulatedHost::messageNames(), (std::vector<std::string>{"showLeaderBoard"}));
    ASSERT_TRUE(driver.tap("LayerStatictis/layer_statictis/Board/backBtn"));
    EXPECT_EQ(runningScene()->getChildByName("LayerStatictis"), nullptr);
}

// Seven owned gifts of eight: five on the first row, two on the second, in ascending key order; the
// container holds (8 / 5 + 1) rows of the whole table.
TEST_F(HubOverlaysTest, TheGiftGridPlacesOwnedGiftsByKey) {
    mapWithOneLevel([] {
        const char* owned[] = {"g1", "g2", "g3", "g5", "g6", "g7", "g8"};
        for (int i = 0; i < 7; ++i) SaveLoadData::saveItem(owned[i], i + 1);
    });
    auto& gifts = MyData::getInstance()->gift;
    gifts.clear();
    for (const char* key : {"g8", "g4", "g7", "g1", "g6", "g2", "g5", "g3"}) gifts[key] = "gift_1.png";
    gifts["g1"] = "gift_2.png";
    open("moreGameBtn");
    auto* view = dynamic_cast<eng::ui::ScrollView*>(
        eng::TestDriver::findNode("LayerGift/layer_gift/Board/ScrollView_1"));
    ASSERT_NE(view, nullptr);
    const float s = view->getContentSize().width / 5;
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().width, 5 * s);
    EXPECT_GE(view->getInnerContainerSize().height, 2 * s);
    const float height = view->getInnerContainerSize().height;
    const auto& cells = view->getChildren();
    ASSERT_EQ(cells.size(), 7u) << "the template is gone, the unowned gift left out";
    // Counts 1 ... 7 were given in key order: cell i holds count i + 1.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        eng::Node* cell = cells.at(i);
        const int column = int(i % 5) + 1, row = int(i / 5) + 1;
        const eng::Size size = cell->getContentSize();
        EXPECT_FLOAT_EQ(cell->getPositionX(), s * column - 0.75f * size.width);
        EXPECT_FLOAT_EQ(cell->getPositionY(), height + 0.75f * size.height - s * row);
        EXPECT_EQ(textAt(cell, "lbValue"), std::to_string(i + 1));
    }
    auto* first = dynamic_cast<eng::ui::ImageView*>(cells.at(0)->getChildByName("image"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getImage().getName(), "gift_2.png");

    auto* gift = dynamic_cast<LayerGift*>(runningScene()->getChildByName("LayerGift"));
    ASSERT_NE(gift->giftTimeline, nullptr);
    const int clicks = plays("sfx/sound_click.mp3");
    host::SimulatedHost::clearMessages();
    ASSERT_TRUE(driver.tap("LayerGift/layer_gift/Board/closeBtn"));
    EXPECT_EQ(runningScene()->getChildByName("LayerGift"), nullptr);
    EXPECT_EQ(plays("sfx/sound_click.mp3"), clicks) << "the gifts close silently";
    EXPECT_EQ(host::SimulatedHost::countMessages("hideAdmobBanner"), 1u);
}

TEST_F(HubOverlaysTest, AnEmptyGiftTableGivesAnEmptyGrid) {
    mapWithOneLevel();
    MyData::getInstance()->gift.clear();
    open("moreGameBtn");
    auto* view = dynamic_cast<eng::ui::ScrollView*>(
        eng::TestDriver::findNode("LayerGift/layer_gift/Board/ScrollView_1"));
    ASSERT_NE(view, nullptr);
    // With no gifts the template cell must be gone as well, or the count would be 1.
    EXPECT_EQ(view->getChildrenCount(), 0u);
}

// The achievements pop-up from the map: it writes the save file, and a claim pays once, into the map's
// coin label too.
TEST_F(HubOverlaysTest, AchievementClaimsFromTheMapPayOnce) {
    mapWithOneLevel([] {
        SaveLoadData::saveTotalCoin(1000);
        // Puts achievement 1 exactly on its target of 5, the lowest count that can be claimed.
        SaveLoadData::saveAchievementCollect(1, 5);
    });
    LayerSelectLevel* map = runningChild<LayerSelectLevel>();
    // Set in memory after the boot, so the file can hold 31 only if opening the pop-up writes it.
    SaveLoadData::saveTotalMoney(31);
    SaveLoadData::saveTodayTask(25);  // after the menu's daily reset
    open("achievementBtn");
    // This reloads the store while the pop-up is open, so the claims below work on the values read
    // back from the file. The task count of 25 also has to come through that write.
    EXPECT_EQ(fromFile([] { return SaveLoadData::loadTotalMoney(0); }), 31) << "opening writes the save file";

    const std::string board = "LayerAchievement/layer_achievement/Board/";
    EXPECT_EQ(textAt(board + "achiBoard/item1/mission_name"), "1. Enter 5 houses(5/5)");
    ASSERT_TRUE(driver.tap(board + "achiBoard/item1/btnClaim"));
    // 1000 coins plus the reward of 200. The map's label must follow at once, while the pop-up
    // still covers it.
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 1200);
    EXPECT_EQ(map->coinLabel->getString(), "1200");
    EXPECT_TRUE(SaveLoadData::isAchievementComplete(1, false));
    // The leading number belongs to the row, not to the achievement: the next one takes over the
    // row and is again "1.".
    EXPECT_EQ(textAt(board + "achiBoard/item1/mission_name"), "1. Save 3 people(0/3)");
    // The row now holds an achievement short of its target: a second tap pays nothing.
    ASSERT_TRUE(driver.tap(board + "achiBoard/item1/btnClaim"));
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 1200);

    // The current daily task (the first, needing no level) with 25 of 20 kills: the claim pays 200 and
    // zeroes the counter, surplus included; the next task shows, short of its target.
    EXPECT_EQ(textAt(board + "today_node/lb_require"), "25/20");
    ASSERT_TRUE(driver.tap(board + "today_node/btnClaim"));
    // 25 kills against a target of 20 leave 0, not 5, so the surplus can't count towards the next
    // task.
    EXPECT_EQ(SaveLoadData::loadTodayTask(0), 0);
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 1400);
    EXPECT_EQ(map->coinLabel->getString(), "1400");
    EXPECT_EQ(textAt(board + "today_node/mission_name"), "Kill 10 runners");
    ASSERT_TRUE(driver.tap(board + "today_node/btnClaim"));
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 1400);

    host::SimulatedHost::clearMessages();
    ASSERT_TRUE(driver.tap(board + "backBtn"));
    EXPECT_EQ(runningScene()->getChildByName("LayerAchievement"), nullptr);
    EXPECT_EQ(host::SimulatedHost::countMessages("hideAdmobBanner"), 1u);
}

// A claim button's label reads its state in the colour drawn (text colour times node colour): gold when
// the target is reached, grey when not, on the achievement rows and on the daily-task board alike.
TEST_F(HubOverlaysTest, ClaimLabelsAreDrawnGoldWhenClaimableElseGrey) {
    mapWithOneLevel([] { SaveLoadData::saveAchievementCollect(1, 5); });
    SaveLoadData::saveTodayTask(25);  // after the menu's daily reset
    open("achievementBtn");
    const std::string board = "LayerAchievement/layer_achievement/Board/";
    // Multiplies the two colours per channel, with 255 as the neutral factor: text 255 under node
    // 192 gives 255 * 192 / 255 = 192. A missing label returns a text that matches neither colour,
    // so the comparison fails instead of reading through null.
    auto drawn = [](const std::string& path) {
        auto* label = dynamic_cast<eng::ui::Text*>(eng::TestDriver::findNode(path));
        if (!label) return std::string("<no label>");
        const eng::Color4B& t = label->getTextColor();
        const eng::Color3B& n = label->getColor();
        return std::to_string(t.r * n.r / 255) + "," + std::to_string(t.g * n.g / 255) + "," +
               std::to_string(t.b * n.b / 255);
    };
    const std::string gold = "255,191,16";
    const std::string grey = "192,192,192";
    struct Case {
        const char* label;
        // Refers to the gold and grey strings above, which must outlive the table.
        const std::string& colour;
    };
    const Case before[] = {{"achiBoard/item1/btnClaim/Text_3", gold},
                           {"achiBoard/item2/btnClaim/Text_3", grey},
                           {"today_node/btnClaim/Text_3", gold}};
    for (const Case& c : before) EXPECT_EQ(drawn(board + c.label), c.colour) << c.label;
    // Claimed: the next task is short of its target.
    ASSERT_TRUE(driver.tap(board + "today_node/btnClaim"));
    // The same label was gold before the claim, so the colour has to be set again when the next
    // task takes the board.
    EXPECT_EQ(drawn(board + "today_node/btnClaim/Text_3"), grey);
}

// The two panels nothing opens: the credits' back button clicks, the more-games' is silent; the level map's
// back key closes the credits.
TEST_F(HubOverlaysTest, TheStaticPanelsCloseByTheirBackButton) {
    mapWithOneLevel();
    struct Case {
        const char* name;
        const char* path;
        int z;
        int clicks;
    };
    const Case cases[] = {{"LayerCredit", "LayerCredit/layer_credit/Board/backBtn", 3, 1},
                          {"LayerMoreGame", "LayerMoreGame/layer_more_game/Board/backBtn", 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two panels are unrelated types with their own create, so the name in the table picks
        // which one to build.
        if (std::string(c.name) == "LayerCredit") {
            LayerCredit::create()->addToCurrentScene();
        } else {
            LayerMoreGame::create()->addToCurrentScene();
        }
        frames(25);
        eng::Node* panel = runningScene()->getChildByName(c.name);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getLocalZOrder(), c.z);
        const int before = plays("sfx/sound_click.mp3");
        ASSERT_TRUE(driver.tap(c.path));
        EXPECT_EQ(runningScene()->getChildByName(c.name), nullptr);
        EXPECT_EQ(plays("sfx/sound_click.mp3"), before + c.clicks);
    }
    // Opens the credits a second time to try the other way out. The map must still be running
    // after the key press: the key closes the panel and does not leave the map.
    LayerCredit::create()->addToCurrentScene();
    driver.keyTap(eng::EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_FALSE(LayerCredit::have());
    EXPECT_NE(runningChild<LayerSelectLevel>(), nullptr);
}

}  // namespace
