// The mission vocabulary: row texts, the two orders of main texts, the reward flags per map version, and
// the rows and lists the screens build from a board's template.
#include <gtest/gtest.h>

#include "battle/Enemy.h"
#include "battle/Missions.h"
#include "battle/ends_fixture.h"
#include "core/SaveLoadData.h"
#include "engine/actions/ActionManager.h"

namespace {

// The tests call the Missions functions directly on levels and boards, mostly without a battle.
// plainLevel switches the optional missions off, and each test sets the fields that decide its
// text or row. Reward flags live in the store and link the calls: setRewarded or a paid fillWinRow
// changes what isRewarded and later rows report. Rows that animate must hang in the running scene,
// which onStage sees to.
class MissionsTest : public endstest::EndsFixture {
protected:
    // Both stars are checked, so a row showing both or neither counts as neither lit nor unlit.
    static bool lit(eng::Node* row) {
        return row->getChildByName("star_on")->isVisible() && !row->getChildByName("star_off")->isVisible();
    }
    static bool unlit(eng::Node* row) {
        return !row->getChildByName("star_on")->isVisible() && row->getChildByName("star_off")->isVisible();
    }
};

// The target is put into the text as it is. Only "g" changes with the number, from "1 house" to "3
// houses"; the melee text keeps "zombie" for 2.
TEST_F(MissionsTest, OptionalRowsReadTheirTargets) {
    struct Case {
        const char* key;
        int target;
        const char* text;
    } cases[] = {
        {"s", 3, "Don't let 3 zombies in house"},
        {"d", 50, "Finish with more than 50% health"},
        {"f", 90, "Finish under 90 seconds"},
        {"g", 1, "Go in 1 house"},
        {"g", 3, "Go in 3 houses"},
        {"h", 70, "Keep the girl health over 70%"},
        {"j", 10, "Kill over 10 zombies"},
        {"k", 2, "Kill 2 zombie by melee weapon"},
        {"l", 60, "Survive longer than 60 seconds"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Missions::optionalText(c.key, c.target), c.text) << c.key << c.target;
}

// The two orders differ in two places. With villager and house both set, Win names the villager
// and Pause the house; with 5 kills and 30 seconds both set, Win names the kills and Pause the
// staying alive. Where only one condition holds, both give the same text.
TEST_F(MissionsTest, TheWinScreenAndTheOthersChooseTheMainTextInTheirOwnOrder) {
    // A kill or time target of -1 means the level has no such mission; 0 for a type keeps it out
    // of the type table.
    struct Case {
        bool villager, houseMission;
        int killZombie, liveInSecond;
        bool people;
        int killType3, killType4;
        std::string win, pause;
    } cases[] = {
        {true, false, 5, -1, false, 0, 0, "Protect the Villager", "Protect the Villager"},
        {true, true, -1, -1, false, 0, 0, "Protect the Villager", "Protect the House"},
        {false, false, 5, 30, false, 0, 0, "Kill 5 Zombies", "Stay alive in Zombies"},
        {false, false, -1, 30, false, 0, 0, "Stay alive in Zombies", "Stay alive in Zombies"},
        {false, false, -1, -1, true, 0, 0, "Save 1 people", "Save 1 people"},
        {false, false, -1, -1, false, 7, 4, "Kill 7 " + Enemy::nameZombie(3),
         "Kill 7 " + Enemy::nameZombie(3)},
        {false, false, -1, -1, false, 0, 4, "Kill 4 " + Enemy::nameZombie(4),
         "Kill 4 " + Enemy::nameZombie(4)},
        {false, false, -1, -1, false, 0, 0, "Go through the village", "Go through the village"},
    };
    for (const Case& c : cases) {
        // A new level for each case, so nothing set for one case carries over to the next.
        Level* level = plainLevel(1);
        level->killZombie = c.killZombie;
        level->liveInSecond = c.liveInSecond;
        level->killZombieByType.clear();
        // With 7 of type 3 and 4 of type 4 the expected text names type 3: the lower type is found
        // first.
        if (c.killType3) level->killZombieByType[3] = c.killType3;
        if (c.killType4) level->killZombieByType[4] = c.killType4;
        // The sample map's own houses are removed, so that only a house added here can give the
        // "people" text.
        level->houses.clear();
        if (c.people) {
            InfoHouse* house = InfoHouse::create();
            house->item = "people";
            level->houses.pushBack(house);
            // The list holds its own reference, so the one from create() can be given up.
            house->release();
        }
        // Villager and house mission are passed in as flags, so the level needs no info objects
        // for them.
        EXPECT_EQ(Missions::mainText(*level, Missions::MainOrder::Win, c.villager, c.houseMission), c.win);
        EXPECT_EQ(Missions::mainText(*level, Missions::MainOrder::Pause, c.villager, c.houseMission),
                  c.pause);
    }
}

TEST_F(MissionsTest, TypesFromFiftyOnAreNeverLookedAt) {
    Level* level = plainLevel(1);
    // Kill and time targets are turned off and the houses removed, because each of them would be
    // chosen before the type table. Type 50 is then all that is left, and the text falls through
    // to the default.
    level->killZombie = -1;
    level->liveInSecond = -1;
    level->houses.clear();
    level->killZombieByType = {{50, 3}};
    EXPECT_EQ(Missions::mainTextPause(*level), "Go through the village");
}

// A flag is stored under the map version, not the bare level number. Switching level 3 to "3_1"
// hides the flag paid under "3", and switching back shows it again, so a new version can pay its
// missions anew without erasing old ones.
TEST_F(MissionsTest, RewardFlagsBelongToTheCurrentMapVersion) {
    Missions::setRewarded(3, "d");
    EXPECT_TRUE(Missions::isRewarded(3, "d"));
    EXPECT_FALSE(Missions::isRewarded(3, "a"));
    SaveLoadData::saveMapVersion(3, "3_1");
    EXPECT_FALSE(Missions::isRewarded(3, "d"));
    SaveLoadData::saveMapVersion(3, "3");
    EXPECT_TRUE(Missions::isRewarded(3, "d"));
}

TEST_F(MissionsTest, AReadOnlyListCopiesTheTemplateOnePlacePerExistingMission) {
    Level* level = plainLevel(1);
    // A goal is a pair of target and reward: more than 10 kills for 50 coins.
    level->killOver = {10, 50};
    level->finishHealth = {50, 40};
    // Must be set before the list is built, since the star of a read-only row comes from this flag
    // and not from the state of a battle.
    Missions::setRewarded(1, "j");
    eng::Node* board = eng::DesignerLoader::createNode("cos/layer_pause.csb")
                           ->getChildByName("Board")
                           ->getChildByName("board_mission");
    eng::Node* model = board->getChildByName("missionP");
    // The position is copied now because the build takes the template off the board; afterwards
    // the model pointer is only compared, not followed.
    float x = model->getPositionX();
    float y = model->getPositionY();

    // The result counts the main mission and the two optional ones. Missions that are switched off
    // leave no gap: the rows stand at y, y - 90 and y - 180.
    EXPECT_EQ(Missions::buildReadOnlyList(board, *level, 90), 3);

    for (eng::Node* child : board->getChildren()) EXPECT_NE(child, model) << "the template leaves the board";
    EXPECT_EQ(textAt(board, "mission_title"), "First light");
    std::vector<eng::Node*> rows;
    for (eng::Node* child : board->getChildren()) {
        // Only mission rows have a "missionText" child, which keeps the title and other board
        // nodes out of the list.
        if (child->getChildByName("missionText")) rows.push_back(child);
    }
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(textAt(rows[0], "missionText"), "Kill 8 Zombies");
    // The health row comes before the kill row although killOver was set first: the order is fixed
    // by the mission keys.
    EXPECT_EQ(textAt(rows[1], "missionText"), "Finish with more than 50% health");
    EXPECT_EQ(textAt(rows[2], "missionText"), "Kill over 10 zombies");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(rows[i]->getPositionX(), x);
        EXPECT_FLOAT_EQ(rows[i]->getPositionY(), y - 90 * i);
    }
    EXPECT_TRUE(unlit(rows[0]));
    EXPECT_TRUE(unlit(rows[1]));
    EXPECT_TRUE(lit(rows[2])) << "paid in an earlier win";
}

TEST_F(MissionsTest, ABoardWithoutTemplateIsLeftAlone) {
    Level* level = plainLevel(1);
    eng::Node* board = eng::Node::create();
    // With no "missionP" child there is nothing to copy, and a null board is accepted too; both
    // give 0 rows.
    EXPECT_EQ(Missions::buildReadOnlyList(board, *level, 90), 0);
    EXPECT_EQ(Missions::buildReadOnlyList(nullptr, *level, 90), 0);
}

TEST_F(MissionsTest, AWinRowPaysOnceAndPopsItsStarInAfterItsDelay) {
    eng::Node* layout = onStage("cos/layer_pause.csb");
    eng::Node* row =
        layout->getChildByName("Board")->getChildByName("board_mission")->getChildByName("missionP");

    // The result tells whether this call paid the mission, not whether it was met. A missed
    // mission returns false and must leave the flag unset, or a later win could not pay it.
    EXPECT_FALSE(Missions::fillWinRow(row, "missed", 2, "d", false, 1));
    EXPECT_TRUE(unlit(row));
    EXPECT_FALSE(Missions::isRewarded(2, "d"));

    EXPECT_TRUE(Missions::fillWinRow(row, "met", 2, "d", true, 1));
    // The flag is set at once, while the star still waits, so leaving the screen during the delay
    // does not lose the payment.
    EXPECT_TRUE(Missions::isRewarded(2, "d"));
    EXPECT_EQ(textAt(row, "missionText"), "met");
    // At 60 frames a second the delay of 1 s ends at frame 60: frame 59 is still dark and frame 61
    // is lit.
    frames(59);
    EXPECT_TRUE(unlit(row)) << "the star waits for its delay";
    frames(2);
    EXPECT_TRUE(lit(row));
    EXPECT_GT(row->getChildByName("star_on")->getScale(), 1.5f) << "then scales to 1 in 0.1 s";
    // The shrinking takes about 6 frames, so 7 more are enough to reach exactly 1.
    frames(7);
    EXPECT_FLOAT_EQ(row->getChildByName("star_on")->getScale(), 1);

    // Met again on a later win: lit at once, nothing paid again.
    eng::Node* again = onStage("cos/layer_pause.csb")
                           ->getChildByName("Board")
                           ->getChildByName("board_mission")
                           ->getChildByName("missionP");
    // The same arguments as the paying call now return false: the stored flag is what stops a
    // second payment, and with it set the delay of 1 s is not used.
    EXPECT_FALSE(Missions::fillWinRow(again, "met", 2, "d", true, 1));
    EXPECT_TRUE(lit(again));
    EXPECT_FALSE(Missions::fillWinRow(again, "missed", 2, "d", false, 1)) << "paid earlier, missed now";
    EXPECT_TRUE(lit(again));
}

}  // namespace
