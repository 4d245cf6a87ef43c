// The achievement credit rule, the current daily task with its battle-end credit and its daily reset, and
// the achievements pop-up's boards and claims.
#include <gtest/gtest.h>

#include <map>

#include "battle/ends_fixture.h"
#include "core/DataAchievement.h"
#include "core/DataTodayTask.h"
#include "core/MyData.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Button.h"
#include "screens/LayerAchievement.h"

namespace {

// The tests set up records and saved progress, call LayerAchievement directly, and read the
// outcome back through SaveLoadData or the pop-up's nodes. The daily-reset test also pins the
// clock.
class AchievementTest : public endstest::EndsFixture {
protected:
    // This overload hides the fixture's function of the same name, so the call inside must be
    // qualified. It turns the brace list of literals into the vector of strings the fixture takes.
    static void achievements(std::initializer_list<const char*> types, int require = 5) {
        EndsFixture::achievements(std::vector<std::string>(types.begin(), types.end()), require);
    }
    // Record keys start at 1, so element 0 of the result is the count of record 1. A record
    // without saved progress reads as 0.
    static std::vector<int> progress(int count) {
        std::vector<int> values;
        for (int key = 1; key <= count; ++key) values.push_back(SaveLoadData::loadAchievementCollect(key, 0));
        return values;
    }
    // Day of the year d (0-based) of 2027 at noon UTC.
    static void pinDay(int day) { eng::Clock::pin(1798804800.0 + day * 86400.0); }
};

TEST_F(AchievementTest, OnlyTheFirstThreeUnclaimedRecordsTakeCredit) {
    achievements({"spin_times", "spin_times", "spin_times", "spin_times"});
    LayerAchievement::creditAchievement("spin_times");
    EXPECT_EQ(progress(4), (std::vector<int>{1, 1, 1, 0}));
    // Claiming record 1 frees a place: the three places are now records 2, 3 and 4. The next
    // credit leaves record 1 at 1 and gives record 4 its first point.
    SaveLoadData::saveAchievementComplete(1, true);
    LayerAchievement::creditAchievement("spin_times");
    EXPECT_EQ(progress(4), (std::vector<int>{1, 2, 2, 1}));

    achievements({"nothing", "go_in_house", "go_in_house", "go_in_house"});
    SaveLoadData::refreshData();  // back to the saved progress: nothing claimed, nothing counted
    LayerAchievement::creditAchievement("go_in_house");
    LayerAchievement::creditAchievement("go_in_house");
    EXPECT_EQ(progress(4), (std::vector<int>{0, 2, 2, 0}))
        << "an unmatched record on top still takes one of the three places";
    LayerAchievement::creditAchievement("go_in_hous");
    EXPECT_EQ(progress(4), (std::vector<int>{0, 2, 2, 0})) << "require_type must match exactly";
}

TEST_F(AchievementTest, TheCurrentTaskFollowsCompletedLevelsAndDoneFlags) {
    // Sample tasks: task_1 (e1, condition 0), task_2 (e2, condition 1), task_3 (e3, condition 2).
    ASSERT_NE(LayerAchievement::currentTodayTask(), nullptr);
    EXPECT_EQ(LayerAchievement::currentTodayTask()->key, "task_1");
    SaveLoadData::saveTodayTaskComplete("task_1", true);
    EXPECT_EQ(LayerAchievement::currentTodayTask(), nullptr) << "task_2 needs one completed level";
    // The condition is the number of completed levels a task needs: 1 opens task_2, while task_3
    // still waits for 2.
    SaveLoadData::saveTotalLevelComplete(1);
    EXPECT_EQ(LayerAchievement::currentTodayTask()->key, "task_2");

    // The map goes from enemy type to kills. Of these 16 kills only the 3 of type 2 count for
    // task_2, and creditTodayTask both returns that number and adds it to the saved counter.
    std::map<int, int> kills = {{1, 4}, {2, 3}, {3, 9}};
    EXPECT_EQ(LayerAchievement::creditTodayTask(kills), 3);
    EXPECT_EQ(SaveLoadData::loadTodayTask(0), 3);
    EXPECT_EQ(LayerAchievement::creditTodayTask(std::map<int, int>{{1, 8}}), 0) << "only type 2 counts";
    EXPECT_EQ(SaveLoadData::loadTodayTask(0), 3);

    // Index 1 is task_2, still the current task. With another require_type the same kills earn
    // nothing.
    MyData::getInstance()->todayTasks.at(1)->require_type = "coins";
    EXPECT_EQ(LayerAchievement::creditTodayTask(kills), 0);
    SaveLoadData::saveTodayTaskComplete("task_2", true);
    SaveLoadData::saveTodayTaskComplete("task_3", true);
    EXPECT_EQ(LayerAchievement::creditTodayTask(kills), 0) << "no current task";
}

TEST_F(AchievementTest, TheDailyResetComesOnEveryNewDay) {
    // Stored stamp, today's day of the year, whether a reset is due.
    struct Case {
        int stamp, today;
        bool reset;
    } cases[] = {{0, 0, false},    {364, 2, true}, {5, 6, true},
                 {300, 100, true}, {360, 4, true}, {42, 42, false}};
    for (const Case& c : cases) {
        SaveLoadData::saveInteger(LayerAchievement::kDayStampKey, c.stamp);
        pinDay(c.today);
        EXPECT_EQ(LayerAchievement::isResetTodayMission(), c.reset) << c.stamp << " -> " << c.today;
        // The check itself writes the new stamp when it reports a reset, so calling it has a side
        // effect. With {5, 6} the stamp becomes 6 and the second call below returns false.
        EXPECT_EQ(SaveLoadData::loadInteger(LayerAchievement::kDayStampKey, -1), c.reset ? c.today : c.stamp);
        EXPECT_FALSE(LayerAchievement::isResetTodayMission()) << "once a day";
    }
}

TEST_F(AchievementTest, TheResetClearsEveryTaskAndTheCounter) {
    SaveLoadData::saveTodayTaskComplete("task_1", true);
    SaveLoadData::saveTodayTaskComplete("task_3", true);
    SaveLoadData::saveTodayTask(17);
    LayerAchievement::resetTodayTask();
    // The default passed is true, so a flag that was merely missing would fail here. task_2, never
    // marked above, must read as not complete too.
    for (const char* key : {"task_1", "task_2", "task_3"})
        EXPECT_FALSE(SaveLoadData::isTodayTaskComplete(key, true));
    // The default of -1 tells a stored 0 from a missing counter.
    EXPECT_EQ(SaveLoadData::loadTodayTask(-1), 0);
}

TEST_F(AchievementTest, ThePopUpListsUnclaimedRecordsAndPaysAClaimOnce) {
    achievements({"a", "b", "c", "d", "e"}, 10);
    SaveLoadData::saveAchievementCollect(2, 12);
    // Record 1 is claimed, so the rows start at record 2. The number before the name is the row's
    // place, not the record's key, and progress above the requirement is shown as it is: 12/10.
    SaveLoadData::saveAchievementComplete(1, true);
    SaveLoadData::saveTotalCoin(1000);
    LayerAchievement* popUp = LayerAchievement::create();
    popUp->addToCurrentScene();
    EXPECT_TRUE(LayerAchievement::have());
    eng::Node* list = popUp->getChildren().at(0)->getChildByName("Board")->getChildByName("achiBoard");
    EXPECT_EQ(textAt(list, "item1/mission_name"), "1. ach2(12/10)");
    EXPECT_EQ(textAt(list, "item2/mission_name"), "2. ach3(0/10)");
    EXPECT_EQ(textAt(list, "item3/mission_name"), "3. ach4(0/10)");
    auto* claim = dynamic_cast<eng::ui::Button*>(list->getChildByName("item1")->getChildByName("btnClaim"));
    auto* locked = dynamic_cast<eng::ui::Button*>(list->getChildByName("item2")->getChildByName("btnClaim"));
    EXPECT_TRUE(claim->isEnabled());
    EXPECT_FALSE(locked->isEnabled());

    popUp->achiClaimBtnCallBack(claim, eng::ui::TouchEventType::BEGAN);
    EXPECT_FALSE(SaveLoadData::isAchievementComplete(2, false)) << "only the end of a touch claims";
    // The reward here is 200 coins, taking the total from 1000 to 1200.
    popUp->achiClaimBtnCallBack(claim, eng::ui::TouchEventType::ENDED);
    EXPECT_TRUE(SaveLoadData::isAchievementComplete(2, false));
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 1200);
    EXPECT_EQ(textAt(list, "item1/mission_name"), "1. ach3(0/10)") << "the rows move up";
    EXPECT_EQ(textAt(list, "item3/mission_name"), "3. ach5(0/10)");
    // The same button now stands for record 3, which has 0 of 10. Calling the handler directly
    // bypasses the button's disabled state, so the handler itself has to refuse.
    popUp->achiClaimBtnCallBack(claim, eng::ui::TouchEventType::ENDED);
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 1200) << "a locked row pays nothing";

    achievements({"a"}, 10);
    // Record 1 was claimed at the start of the test; unless that is undone, the only record left
    // would not be listed.
    SaveLoadData::saveAchievementComplete(1, false);
    popUp->loadAchievement();
    EXPECT_TRUE(list->getChildByName("item1")->isVisible());
    EXPECT_FALSE(list->getChildByName("item2")->isVisible());
    EXPECT_FALSE(list->getChildByName("item3")->isVisible());
}

TEST_F(AchievementTest, ClaimingTheDailyTaskZeroesTheCounterAndShowsTheNextTask) {
    // One completed level is needed for task_2 to follow once task_1 is claimed; otherwise there
    // would be no next task to show.
    SaveLoadData::saveTotalLevelComplete(1);
    SaveLoadData::saveTodayTask(25);  // task_1 asks for 20
    SaveLoadData::saveTotalCoin(0);
    LayerAchievement* popUp = LayerAchievement::create();
    popUp->addToCurrentScene();
    eng::Node* today = popUp->getChildren().at(0)->getChildByName("Board")->getChildByName("today_node");
    EXPECT_EQ(textAt(today, "lb_require"), "25/20");
    auto* claim = dynamic_cast<eng::ui::Button*>(today->getChildByName("btnClaim"));
    ASSERT_TRUE(claim->isEnabled());
    popUp->todayClaimBtnCallBack(claim, eng::ui::TouchEventType::ENDED);
    // The counter goes from 25 to 0, not to the 5 left over after the 20 required, so the next
    // task starts at 0/10 and its claim button is disabled.
    EXPECT_EQ(SaveLoadData::loadTodayTask(-1), 0) << "the surplus is not kept";
    EXPECT_TRUE(SaveLoadData::isTodayTaskComplete("task_1", false));
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 200);
    EXPECT_EQ(textAt(today, "mission_name"), "Kill 10 runners");
    EXPECT_EQ(textAt(today, "lb_require"), "0/10");
    EXPECT_FALSE(claim->isEnabled());
}

}  // namespace
