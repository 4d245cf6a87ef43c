// The pause screen's boards and buttons, and the confirmation dialog over it: restart (the store back to
// the battle's start), quit to the level map, reset, no, and the battle's back key.
#include <gtest/gtest.h>

#include "battle/LayerPause.h"
#include "battle/ends_fixture.h"
#include "core/DataAchievement.h"
#include "core/MyData.h"
#include "engine/events/EventKeyboard.h"
#include "screens/LayerQuestion.h"
#include "screens/LayerSelectLevel.h"
#include "screens/LayerWelcome.h"

namespace {

// The pause overlay is put over a staged battle, and its handlers are called as a finished touch
// would call them. Restart and quit go through a LayerQuestion, which answer() finds by
// LayerQuestion::current(), so a button must be pressed before an answer is given. The clips and
// scene changes need frames to run, and several tests look at the state on both sides of such a
// moment. The store is the shared state: what restart, quit and reset leave in it is the main
// result.
class PauseTest : public endstest::EndsFixture {
protected:
    // Does by hand what opening the pause needs: the level id is set, because the dialog takes it
    // over for a restart, and the mission list is filled from the running battle's level.
    LayerPause* pause(LayerGamePlay* battle) {
        LayerPause* overlay = LayerPause::create();
        overlay->levelId = battle->game->level->levelId;
        overlay->addToCurrentScene();
        overlay->loadMission(battle->game->level);
        return overlay;
    }
    // Takes a plain node and casts it without a check, so the caller must pass a LayerPause. ENDED
    // is the event on which the buttons act.
    static void press(eng::Node* node, void (LayerPause::*handler)(eng::Ref*, eng::ui::TouchEventType)) {
        (static_cast<LayerPause*>(node)->*handler)(nullptr, eng::ui::TouchEventType::ENDED);
    }
    static void answer(bool yes) {
        LayerQuestion* question = LayerQuestion::current();
        // A fatal assertion leaves only this helper, not the calling test, which goes on after the
        // failure is recorded.
        ASSERT_NE(question, nullptr);
        if (yes) {
            question->okBtnCallBack(nullptr, eng::ui::TouchEventType::ENDED);
        } else {
            question->cancleBtnCallBack(nullptr, eng::ui::TouchEventType::ENDED);
        }
    }
    // Unclaimed achievements "ach1" ... of require 4.
    static void achievements(int count) {
        // The base class function is hidden by this one of the same name, hence the qualified
        // call. The types are empty strings, as only names and counts are looked at.
        EndsFixture::achievements(std::vector<std::string>(static_cast<std::size_t>(count), ""), 4);
    }
};

TEST_F(PauseTest, TheBoardsShowTheStoreReadOnly) {
    achievements(5);
    // Progress is stored by achievement key: 3 for key 2 shows as "ach2(3/4)", while the others
    // stay at 0/4.
    SaveLoadData::saveAchievementCollect(2, 3);
    SaveLoadData::saveTodayTask(7);
    LayerPause* overlay = pause(startBattle(1));
    EXPECT_TRUE(LayerPause::have());
    EXPECT_EQ(textAt(overlay->todayBoard, "mission_name"), "Kill 20 walkers");
    EXPECT_EQ(textAt(overlay->todayBoard, "lb_require"), "7/20");
    EXPECT_EQ(textAt(overlay->todayBoard, "lb_coin"), "200");
    EXPECT_EQ(textAt(overlay->achievementBoard, "item1"), "1. ach1(0/4)");
    EXPECT_EQ(textAt(overlay->achievementBoard, "item2"), "2. ach2(3/4)");
    EXPECT_EQ(textAt(overlay->achievementBoard, "item3"), "3. ach3(0/4)");
    EXPECT_EQ(host::SimulatedHost::countMessages("showAdmobBanner"), 1u);

    achievements(2);
    SaveLoadData::saveTodayTaskComplete("task_1", true);  // no other task is open at 0 completed levels
    // The overlay does not follow the store by itself; the two loads refresh it in place. With two
    // achievements left, the third row has nothing to show and is hidden.
    overlay->loadAchievement();
    overlay->loadTodayTask();
    EXPECT_FALSE(overlay->achievementBoard->getChildByName("item3")->isVisible());
    EXPECT_TRUE(overlay->achievementBoard->getChildByName("item2")->isVisible());
    EXPECT_FALSE(overlay->todayBoard->isVisible());
}

TEST_F(PauseTest, ContinueHoldsTheBattleUntilTheOutClipEnds) {
    LayerGamePlay* battle = startBattle(1);
    LayerPause* overlay = pause(battle);
    frames(25);
    EXPECT_TRUE(battle->game->isHeld());
    // Forgets the messages from opening the pause, so that only those of the continue press are
    // counted.
    host::SimulatedHost::clearMessages();
    press(overlay, &LayerPause::continueBtnCallBack);
    EXPECT_EQ(host::SimulatedHost::countMessages("hideAdmobBanner"), 1u);
    // 19 frames lie just inside the clip of 20 and the next 2 pass its end. The battle must stay
    // held until the overlay is gone, or it would play on beneath it.
    frames(19);
    EXPECT_TRUE(LayerPause::have()) << "\"out\" lasts 20 frames";
    EXPECT_TRUE(battle->game->isHeld());
    frames(2);
    EXPECT_FALSE(LayerPause::have());
    EXPECT_FALSE(battle->game->isHeld());
}

TEST_F(PauseTest, NoBringsThePauseBoardBackAtOnceAndRemovesTheDialogAfterItsOutClip) {
    LayerPause* overlay = pause(startBattle(1));
    frames(25);
    press(overlay, &LayerPause::replayBtnCallBack);
    LayerQuestion* question = LayerQuestion::current();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->type, 1);
    EXPECT_EQ(question->levelId, 1);
    EXPECT_EQ(question->messageLabel->getString(), "Do you want to quit ?");
    EXPECT_EQ(question->warningLabel->getString(), "Warning: Your progress will be lost.");
    // The dialog stays the one opened for the restart; a second one would leave two questions with
    // different meanings on the screen.
    press(overlay, &LayerPause::menuBtnCallBack);
    EXPECT_EQ(question, LayerQuestion::current()) << "one dialog at a time";
    frames(25);
    eng::Node* board = overlay->getChildren().at(0)->getChildByName("Board");
    EXPECT_LT(board->getPositionY(), -600) << "the pause board is away under the dialog";

    answer(false);
    frames(1);
    // After a single frame the board must already have left its lowest place near -720, so its
    // return does not wait for the dialog's clip.
    EXPECT_GT(board->getPositionY(), -720 + 10) << "the pause board comes back at once";
    // Together with the frame above this makes 19, still inside the dialog's out clip; 3 more make
    // 22, and it is gone.
    frames(18);
    EXPECT_TRUE(LayerQuestion::have());
    frames(3);
    EXPECT_FALSE(LayerQuestion::have());
    EXPECT_TRUE(LayerPause::have());
}

TEST_F(PauseTest, RestartGivesBackABoostSpentInTheBattle) {
    SaveLoadData::saveItem("boost_health", 2);
    // Writes the stock of 2 to the file before the battle begins, as the state a restart has to
    // return to.
    SaveLoadData::saveAll();
    LayerGamePlay* battle = startBattle(2);
    // saveItem adds its amount to the stock and does not replace it, so -1 turns 2 into 1.
    SaveLoadData::saveItem("boost_health", -1);  // the controls spend a boost at once
    LayerPause* overlay = pause(battle);
    press(overlay, &LayerPause::replayBtnCallBack);
    host::SimulatedHost::clearMessages();
    answer(true);
    // The second yes arrives before any frame has run, while the dialog is still there. It must
    // not start another battle.
    answer(true);
    // Checked before the frames run: the stock is back at once, so the new battle already starts
    // with it.
    EXPECT_EQ(SaveLoadData::loadItem("boost_health", 0), 2);
    frames(60);
    LayerGamePlay* again = runningChild<LayerGamePlay>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, battle);
    EXPECT_EQ(host::SimulatedHost::countMessages("logEvent"), 1u) << "one new battle for two presses";
    EXPECT_NE(again->getChildByName("LayerMissionInfo"), nullptr);
}

TEST_F(PauseTest, QuitKeepsTheSpentBoostAndTheLevelMapWritesIt) {
    SaveLoadData::saveItem("boost_health", 2);
    LayerGamePlay* battle = startBattle(1);
    // Spent after the battle started and not saved here, so the 1 read back from the file at the
    // end (2 - 1) can only have been written on the way to the level map.
    SaveLoadData::saveItem("boost_health", -1);
    press(pause(battle), &LayerPause::menuBtnCallBack);
    answer(true);
    frames(60);
    ASSERT_NE(runningChild<LayerSelectLevel>(), nullptr);
    reloadFromFile();
    EXPECT_EQ(SaveLoadData::loadItem("boost_health", 0), 1);
}

TEST_F(PauseTest, TheBackKeyDuringYesCannotCancelTheSceneChange) {
    LayerGamePlay* battle = startBattle(1);
    press(pause(battle), &LayerPause::menuBtnCallBack);
    answer(true);
    // The key comes while the change of scene is under way. If it still closed the dialog as a no,
    // the player would be back in the pause after having said yes.
    driver.keyTap(eng::EventKeyboard::KeyCode::KEY_BACK);
    frames(60);
    EXPECT_NE(runningChild<LayerSelectLevel>(), nullptr);
}

TEST_F(PauseTest, TheBackKeyClosesTheDialogThenThePause) {
    LayerPause* overlay = pause(startBattle(1));
    press(overlay, &LayerPause::replayBtnCallBack);
    // The back key acts on the topmost layer only: the first tap takes the dialog away and leaves
    // the pause, the second closes the pause, which needs its frames to play out.
    driver.keyTap(eng::EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_FALSE(LayerQuestion::have());
    EXPECT_TRUE(LayerPause::have());
    driver.keyTap(eng::EventKeyboard::KeyCode::KEY_BACK);
    frames(25);
    EXPECT_FALSE(LayerPause::have());
}

TEST_F(PauseTest, ResetEmptiesTheStoreAndBootsAgain) {
    SaveLoadData::saveTotalCoin(999);
    // The 999 must be in the file too, or the last check could not tell an emptied file from one
    // that never held the coins.
    SaveLoadData::saveAll();
    LayerQuestion* question = LayerQuestion::create();
    question->setType(LayerQuestion::kResetData);
    question->addToCurrentScene();
    EXPECT_EQ(question->messageLabel->getString(), "Do you want to reset ?");
    EXPECT_EQ(question->warningLabel->getString(), "Warning: All data will be lost, include IAP.");
    answer(true);
    // The store in memory is empty as soon as yes is pressed, before the welcome screen is
    // reached.
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 0);
    frames(22);
    EXPECT_NE(runningChild<LayerWelcome>(), nullptr);
    reloadFromFile();
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 0);
}

TEST_F(PauseTest, ADialogOverTheSettingsHidesThemUntilNo) {
    eng::Node* setting = eng::Node::create();
    // A plain node is enough here, because the dialog finds the settings by this name in the
    // running scene.
    runningScene()->addChild(setting, 2, "LayerSetting");
    LayerQuestion* question = LayerQuestion::create();
    // A type with no action of its own. Yes must leave the dialog open, since the following no
    // still has to find it and bring the settings back.
    question->setType(7);
    EXPECT_EQ(question->type, 7);
    question->addToCurrentScene();
    EXPECT_FALSE(setting->isVisible());
    answer(true);  // an unknown type does nothing
    answer(false);
    EXPECT_TRUE(setting->isVisible());
}

}  // namespace
