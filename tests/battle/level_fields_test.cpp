// The level model: every field of the sample maps, the reading rules of map values, and the spawner's
// timers.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "battle/Level.h"
#include "battle/Player.h"
#include "core/Factory.h"
#include "core/SaveLoadData.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Node.h"
#include "support/GameFixture.h"

namespace {

// Fixture for tests that read levels from maps. A test either writes its own map with
// levelFromMap, or empties the search paths to read the sample pack's maps. Levels are passed to
// keep, so a failing ASSERT still leaves them to be released in TearDown.
class LevelTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Test maps are written under the writable folder, found before the sample pack's own.
        eng::FileUtils::getInstance()->setSearchPaths({writable});
    }

    // The levels go first, while the base fixture's environment is still up.
    void TearDown() override {
        for (Level* level : made) level->release();
        GameFixture::TearDown();
    }

    // A map "maps/map<version>.tmx" of 10 tiles of 64 pixels with the given properties and groups,
    // made the current version of the level, and the level read from it.
    Level* levelFromMap(int id, const std::string& properties, const std::string& groups) {
        // Id 41 gives version "lvtest41" and the file maps/maplvtest41.tmx, a name apart from the
        // plain maps/map41.tmx.
        std::string version = "lvtest" + std::to_string(id);
        std::filesystem::create_directories(writable + "maps");
        // The stream is a temporary, so it is closed and flushed at the end of this statement. A
        // named stream still open at Level::create could leave the reader with a partial file.
        std::ofstream(writable + "maps/map" + version + ".tmx")
            << "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"10\" "
               "height=\"6\" tilewidth=\"64\" tileheight=\"64\">\n<properties>\n"
            << properties << "</properties>\n"
            << groups << "</map>\n";
        // Level::create receives just the id, so the version has to be saved before the call for
        // the level to find the file.
        SaveLoadData::saveMapVersion(id, version);
        return keep(Level::create(id));
    }

    // Hands the caller's reference to the fixture, which releases it once. A test must not release
    // a kept level itself or keep it twice.
    Level* keep(Level* level) {
        made.push_back(level);
        return level;
    }

    // The value goes into the XML as it is, with no escaping, so a quote, an ampersand or an angle
    // bracket in it would break the map.
    static std::string prop(const std::string& name, const std::string& value) {
        return "<property name=\"" + name + "\" value=\"" + value + "\"/>\n";
    }

    std::vector<Level*> made;
};

// Lets a braced list stand inside EXPECT_EQ: the call's parentheses shield its commas from the
// macro, and the parameter gives the braces a type.
std::vector<std::string> keysOf(const std::vector<std::string>& keys) {
    return keys;
}

// ---- the sample maps ----

struct SampleRow {
    // One expected level. In killZombie, liveInSecond and startX, -1 is the value a level has when
    // its map sets nothing, and an empty unlockWeapon means the same.
    int level;
    std::string version;  // "" for the plain level number
    float street;
    std::size_t zombieTypes;
    int killZombie;
    int liveInSecond;
    int maxZombies;
    float offset;
    int reward;
    std::string unlockWeapon;
    float startX;
    std::size_t houses;
    std::size_t areas;
    bool villager;
    bool houseToDefend;
    std::size_t bosses;
    std::size_t conversations;
    std::size_t unlockMaps;
};

// Row order matters for level 3. A saved version stays current and a row with an empty version
// saves none, so the plain row has to come before the "3_1" row or it would read that version's
// map.
TEST_F(LevelTest, SampleMapsGiveEveryField) {
    const SampleRow rows[] = {
        {1, "", 60 * 64, 2, 8, -1, 6, 1600, 150, "ak", 200, 2, 3, false, false, 0, 2, 0},
        {2, "", 80 * 64, 3, -1, 90, 8, 2000, 200, "", 200, 2, 3, true, false, 0, 1, 0},
        {3, "", 70 * 64, 4, -1, -1, 10, 2000, 300, "", 200, 0, 3, false, true, 1, 1, 1},
        {3, "3_1", 70 * 64, 4, 20, -1, 12, 2000, 400, "", 200, 0, 3, false, false, 1, 0, 0},
        {10, "", 200 * 64, 2, 30, -1, 20, 1800.5f, 500, "", -1, 3, 16, true, false, 1, 0, 1},
    };
    // Replaces the writable folder set in SetUp, so the maps come from the sample pack.
    eng::FileUtils::getInstance()->setSearchPaths({});
    for (const SampleRow& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level) + " " + row.version);
        if (!row.version.empty()) SaveLoadData::saveMapVersion(row.level, row.version);
        Level* level = keep(Level::create(row.level));
        // A failure here ends the whole test, not just this row, so later rows are then not
        // checked.
        ASSERT_TRUE(level->isLoaded());
        EXPECT_EQ(level->levelId, row.level);
        // Street length is the map's width in tiles times the tile width: 60 tiles of 64 pixels
        // give 3840.
        EXPECT_FLOAT_EQ(level->streetLength(), row.street);
        EXPECT_EQ(level->enemyTypes.size(), row.zombieTypes);
        EXPECT_EQ(level->killZombie, row.killZombie);
        EXPECT_EQ(level->liveInSecond, row.liveInSecond);
        EXPECT_EQ(level->maxZombieAtTime, row.maxZombies);
        EXPECT_FLOAT_EQ(level->offsetCreateEnemy, row.offset);
        EXPECT_EQ(level->mainReward, row.reward);
        EXPECT_EQ(level->bgName, "cos/bg1.csb");
        EXPECT_EQ(level->unlockWeapon, row.unlockWeapon);
        EXPECT_FLOAT_EQ(level->playerStartX, row.startX);
        EXPECT_EQ(level->houses.size(), row.houses);
        EXPECT_EQ(level->spawnAreas.size(), row.areas);
        // The optional records are compared as present or absent; their contents are checked in
        // the tests below.
        EXPECT_EQ(level->villagerInfo.get() != nullptr, row.villager);
        EXPECT_EQ(level->houseMissionInfo.get() != nullptr, row.houseToDefend);
        EXPECT_EQ(level->bossInfos.size(), row.bosses);
        EXPECT_EQ(level->conversationInfos.size(), row.conversations);
        EXPECT_EQ(level->unlockMaps.size(), row.unlockMaps);
        // A new level is attached to no battle. The spawner tests rely on this: they set player
        // themselves and leave game null.
        EXPECT_EQ(level->game, nullptr);
        EXPECT_EQ(level->player, nullptr);
    }
}

TEST_F(LevelTest, SampleLevelOneRecords) {
    eng::FileUtils::getInstance()->setSearchPaths({});
    Level* level = keep(Level::create(1));
    ASSERT_EQ(level->enemyTypes.size(), 2u);
    // Records are reached here by position, so index 1 holds type 2. Looking up by type number is
    // getInfoEnemy's work.
    InfoEnemy* second = level->enemyTypes.at(1);
    EXPECT_EQ(second->type, 2);
    EXPECT_FLOAT_EQ(second->hp, 45);
    EXPECT_FLOAT_EQ(second->damageMin, 6);
    EXPECT_FLOAT_EQ(second->damageMax, 9);
    EXPECT_FLOAT_EQ(second->speed, 2.2f);
    EXPECT_EQ(second->coin, 15);
    EXPECT_EQ(level->killOver.target, 10);
    EXPECT_EQ(level->killOver.reward, 50);
    EXPECT_EQ(level->finishHealth.target, 50);
    EXPECT_EQ(level->goInHouses.reward, 30);
    // Zero for both numbers is also what an absent goal gives, unlike a goal that is present but
    // empty, whose target is -1.
    EXPECT_EQ(level->surviveLonger.target, 0);
    EXPECT_EQ(level->surviveLonger.reward, 0);
    EXPECT_EQ(level->getNumberPeopleNeedSave(), 1);
    InfoHouse* people = level->houses.at(1);
    EXPECT_EQ(people->item, "people");
    EXPECT_TRUE(people->goal);
    EXPECT_TRUE(people->kept);
    EXPECT_EQ(people->values, (std::vector<float>{30, 1}));
    InfoAreaCreateEnemy* area = level->spawnAreas.at(0);
    EXPECT_EQ(area->zombieType, 1);
    EXPECT_FLOAT_EQ(area->intervalMin, 2);
    EXPECT_FLOAT_EQ(area->intervalMax, 4);
    EXPECT_EQ(area->area, eng::Rect(900, 300, 300, 40));
    // The starting timer is checked by range alone. It may lie below intervalMin: with an interval
    // of 2 to 4, the first wait can be anything from 0 to 4.
    EXPECT_GE(area->timer, 0);
    EXPECT_LE(area->timer, 4);
    EXPECT_EQ(level->conversationInfos.at(0)->keys, keysOf({"tut_controller_move", "tut_controller_shoot"}));
}

// The longest sample map writes its values in every accepted form.
TEST_F(LevelTest, LongestSampleMapReadsEveryForm) {
    eng::FileUtils::getInstance()->setSearchPaths({});
    Level* level = keep(Level::create(10));
    ASSERT_EQ(level->enemyTypes.size(), 2u);
    // The empty piece between the two commas is dropped, so 1.5 is the fourth token and becomes
    // the speed, not the coin. The spaces around 4 do no harm.
    InfoEnemy* one = level->enemyTypes.at(0);  // "30, 4 ,6,,1.5,10"
    EXPECT_FLOAT_EQ(one->hp, 30);
    EXPECT_FLOAT_EQ(one->damageMin, 4);
    EXPECT_FLOAT_EQ(one->damageMax, 6);
    EXPECT_FLOAT_EQ(one->speed, 1.5f);
    EXPECT_EQ(one->coin, 10);
    // A number ends at the first character that cannot belong to it: "6x" gives 6 and "2.2abc"
    // gives 2.2, and the tokens after them keep their places.
    InfoEnemy* two = level->enemyTypes.at(1);  // "45,6x,9,2.2abc,15"
    EXPECT_FLOAT_EQ(two->damageMin, 6);
    EXPECT_FLOAT_EQ(two->speed, 2.2f);
    EXPECT_EQ(two->coin, 15);
    EXPECT_EQ(level->killZombieByType, (std::map<int, int>{{2, 10}}));
    EXPECT_EQ(level->unlockMaps, (std::vector<std::pair<int, std::string>>{{3, "3_1"}}));
    EXPECT_EQ(level->goInHouses.target, 2);  // one token
    EXPECT_EQ(level->goInHouses.reward, 0);
    EXPECT_EQ(level->finishUnderTime.target, -1);  // present, no token
    EXPECT_EQ(level->finishUnderTime.reward, 0);
    EXPECT_EQ(level->killOver.target, 0);  // not a number
    EXPECT_EQ(level->killOver.reward, 50);
    EXPECT_EQ(level->keepVillagerHealth.target, 40);  // a run of commas is one separator
    EXPECT_EQ(level->keepVillagerHealth.reward, 60);
    // In the type, the first token sets goal, the second names the item, the third sets kept, and
    // the numbers from the fourth on become values. Here 0 gives no goal, "x" gives not kept, and
    // 40 is the single value.
    InfoHouse* first = level->houses.at(0);  // "1, h_long_a , h_long_b" / "0, coin ,x,40"
    EXPECT_EQ(first->houseKind, 1);
    EXPECT_EQ(first->conversationKeys, keysOf({"h_long_a", "h_long_b"}));
    EXPECT_FALSE(first->goal);
    EXPECT_EQ(first->item, "coin");
    EXPECT_FALSE(first->kept);
    EXPECT_EQ(first->values, (std::vector<float>{40}));
    ASSERT_TRUE(level->villagerInfo);
    EXPECT_EQ(level->villagerInfo->hp, 120);
    EXPECT_FLOAT_EQ(level->villagerInfo->speed, 1.4f);
    EXPECT_EQ(level->villagerInfo->durations, (std::vector<float>{4, 3, 5, 2}));
    EXPECT_FLOAT_EQ(level->villagerInfo->x, 420);
    ASSERT_EQ(level->bossInfos.size(), 1u);
    InfoBoss* boss = level->bossInfos.at(0);
    EXPECT_EQ(boss->bossType, 1);
    EXPECT_FLOAT_EQ(boss->hp, 400);
    EXPECT_FLOAT_EQ(boss->damageMax, 16);
    EXPECT_EQ(boss->coin, 150);
    EXPECT_FLOAT_EQ(boss->skillCooldown, 6);
    EXPECT_FLOAT_EQ(boss->skillValue, 1);
    EXPECT_FLOAT_EQ(boss->x, 11600);
}

// ---- reading rules ----

TEST(LevelTokens, CommaListsAndNumbers) {
    // Splitting drops empty pieces but leaves spaces in the tokens; removing them is left to the
    // functions that read a token.
    struct Split {
        std::string text;
        std::vector<std::string> tokens;
    };
    const Split splits[] = {
        {"", {}}, {",,,", {}}, {"a", {"a"}}, {",a,,b,", {"a", "b"}}, {" a , b ", {" a ", " b "}},
    };
    for (const Split& s : splits) EXPECT_EQ(Level::splitTokens(s.text), s.tokens) << s.text;

    struct Number {
        std::string token;
        int asInt;
        float asFloat;
    };
    // The int and float readers parse separately: for "2.5e1" the int stops at the dot and gives
    // 2, while the float takes the exponent and gives 25. An exponent without digits is ignored,
    // so "1e" is 1. Hexadecimal, "nan" and "inf" give 0, where the C library's strtof would accept
    // them. A sign must touch its digits, and an int too large is held at 2147483647.
    const Number numbers[] = {
        {"12", 12, 12},     {"  7", 7, 7},    {"-3", -3, -3},  {"+4", 4, 4},
        {"3.75", 3, 3.75f}, {"2.5e1", 2, 25}, {".5", 0, 0.5f}, {"1e", 1, 1},
        {"6x", 6, 6},       {"abc", 0, 0},    {"", 0, 0},      {"- 5", 0, 0},
        {"0x10", 0, 0},     {"nan", 0, 0},    {"inf", 0, 0},   {"99999999999", 2147483647, 1e11f},
    };
    for (const Number& n : numbers) {
        EXPECT_EQ(Level::tokenInt(n.token), n.asInt) << n.token;
        EXPECT_FLOAT_EQ(Level::tokenFloat(n.token), n.asFloat) << n.token;
    }
    // Spaces inside the word go as well as those around it.
    EXPECT_EQ(Level::tokenText("  peo ple "), "people");

    struct Pair {
        std::string text;
        std::pair<int, int> pair;
    };
    // A missing first token gives -1 and a missing second gives 0, while a token that is there but
    // is no number gives 0. Tokens after the second are ignored.
    const Pair pairs[] = {
        {"", {-1, 0}}, {"3", {3, 0}}, {"3,40", {3, 40}}, {"3,40,9", {3, 40}}, {" x ,2", {0, 2}}};
    for (const Pair& p : pairs) EXPECT_EQ(Level::convertStringToPairIntInt(p.text), p.pair) << p.text;

    // Tokens are taken two at a time as a level and its version, with spaces removed from the
    // version: "3_ 1" becomes "3_1".
    EXPECT_EQ(Level::convertJsonToInfoUnlockMap(" 3 , 3_ 1 ,7, seven "),
              (std::vector<std::pair<int, std::string>>{{3, "3_1"}, {7, "seven"}}));
    // The trailing 4 has no version to pair with and is dropped.
    EXPECT_EQ(Level::convertJsonToInfoUnlockMap("3,3_1,4"),
              (std::vector<std::pair<int, std::string>>{{3, "3_1"}}));
}

// The map has no properties and no groups, so each value here is a default of the level itself.
// The level still counts as loaded.
TEST_F(LevelTest, AbsentPropertiesAndGroupsTakeTheirDefaults) {
    Level* level = levelFromMap(41, "", "");
    ASSERT_TRUE(level->isLoaded());
    EXPECT_FLOAT_EQ(level->playerStartX, -1);
    EXPECT_FLOAT_EQ(level->playerStartY, -1);
    EXPECT_EQ(level->killZombie, -1);
    EXPECT_EQ(level->liveInSecond, -1);
    EXPECT_FLOAT_EQ(level->offsetCreateEnemy, 2000);
    EXPECT_EQ(level->maxZombieAtTime, 20);
    EXPECT_EQ(level->bgName, "cos/bg1.csb");
    EXPECT_EQ(level->unlockWeapon, "");
    EXPECT_EQ(level->mainReward, 0);
    for (const MissionGoal* goal :
         {&level->dontLetInHouse, &level->finishHealth, &level->finishUnderTime, &level->goInHouses,
          &level->keepVillagerHealth, &level->killOver, &level->killByMelee, &level->surviveLonger}) {
        // An absent goal keeps target 0. Reading an empty string as a pair would give -1, so the
        // two cases stay distinct.
        EXPECT_EQ(goal->target, 0);
        EXPECT_EQ(goal->reward, 0);
    }
    EXPECT_TRUE(level->enemyTypes.empty());
    EXPECT_TRUE(level->houses.empty());
    EXPECT_TRUE(level->spawnAreas.empty());
    EXPECT_TRUE(level->unlockMaps.empty());
    EXPECT_FALSE(level->villagerInfo);
    EXPECT_FALSE(level->houseMissionInfo);
    EXPECT_FLOAT_EQ(level->streetLength(), 640);
}

// A property whose name is a number describes that zombie type. The gap at 2 does not stop the
// reading, so type 3 is still found, but 50 is not taken as a type.
TEST_F(LevelTest, ZombieTypesKeepTheirOwnNumbers) {
    Level* level = levelFromMap(42,
                                prop("1", "10,1,2,1,5") + prop("3", "30,3,4,2,7") +
                                    prop("kill_zombie_3", "4") + prop("50", "99,9,9,9,9"),
                                "");
    ASSERT_EQ(level->enemyTypes.size(), 2u);
    // The lookup goes by type number: type 3 is at index 1, because type 2 has no record and takes
    // no place in the list.
    EXPECT_EQ(level->getInfoEnemy(3), level->enemyTypes.at(1));
    EXPECT_EQ(level->getInfoEnemy(2), nullptr);
    EXPECT_EQ(level->getInfoEnemy(50), nullptr);
    EXPECT_EQ(level->killZombieByType, (std::map<int, int>{{3, 4}}));
}

// One map holds the ordinary and the odd form of each object group, so the expectations below
// depend on the order of objects within a group.
TEST_F(LevelTest, ObjectGroupsByTheirRules) {
    std::string groups =
        "<objectgroup name=\"houses\">\n"
        " <object name=\"4, k one ,k two \" type=\"1,coin,g,50\" x=\"100\" y=\"5\"/>\n"
        " <object name=\"0\" type=\"0, peo ple ,h,30,2\" x=\"200\"/>\n"
        " <object x=\"300\"/>\n"
        "</objectgroup>\n"
        "<objectgroup name=\"enemies\">\n"
        " <object name=\"2\" type=\"-1,5,0\" x=\"400\" y=\"1\" width=\"50\" height=\"20\"/>\n"
        " <object name=\"1\" type=\"3,6,2.5\" x=\"600\" width=\"10\"/>\n"
        "</objectgroup>\n"
        "<objectgroup name=\"mission\">\n"
        " <object name=\"villager\" type=\"10,1,0,1\" x=\"1\"/>\n"
        " <object name=\"villager\" type=\"80,2.5,9,4,6\" x=\"50\"/>\n"
        " <object name=\"hm\" type=\"3\" x=\"70\"/>\n"
        " <object name=\"Villager\" type=\"1\" x=\"90\"/>\n"
        "</objectgroup>\n"
        "<objectgroup name=\"conversation\">\n"
        " <object name=\"7\" type=\"a, b b\" x=\"500\"/>\n"
        "</objectgroup>\n"
        "<objectgroup name=\"players\">\n"
        " <object x=\"10\" y=\"20\"/>\n"
        " <object x=\"250\" y=\"30\"/>\n"
        "</objectgroup>\n";
    Level* level = levelFromMap(43, "", groups);
    ASSERT_EQ(level->houses.size(), 3u);
    InfoHouse* goal = level->houses.at(0);
    EXPECT_EQ(goal->houseKind, 4);
    // In the name "4, k one ,k two " the first token is the house kind and the rest are
    // conversation keys, with their inner spaces removed.
    EXPECT_EQ(goal->conversationKeys, keysOf({"kone", "ktwo"}));
    EXPECT_TRUE(goal->goal);
    EXPECT_TRUE(goal->kept);
    EXPECT_EQ(goal->item, "coin");
    EXPECT_EQ(goal->values, (std::vector<float>{50}));
    EXPECT_FLOAT_EQ(goal->x, 100);
    InfoHouse* people = level->houses.at(1);
    EXPECT_FALSE(people->goal);
    // The third token decides kept: "g" on the first house gives true, "h" here gives false.
    EXPECT_FALSE(people->kept);
    EXPECT_EQ(people->item, "people");
    EXPECT_EQ(people->values, (std::vector<float>{30, 2}));
    // An object with neither name nor type still becomes a house and keeps its place in the list,
    // with kind 0 and no item.
    InfoHouse* bare = level->houses.at(2);
    EXPECT_EQ(bare->houseKind, 0);
    EXPECT_EQ(bare->item, "");
    EXPECT_TRUE(bare->values.empty());
    // The count goes by the item, not by the goal mark: the people house here has goal false and
    // is still counted.
    EXPECT_EQ(level->getNumberPeopleNeedSave(), 1);

    ASSERT_EQ(level->spawnAreas.size(), 2u);
    InfoAreaCreateEnemy* once = level->spawnAreas.at(0);
    EXPECT_EQ(once->zombieType, 2);
    EXPECT_FLOAT_EQ(once->intervalMin, -1);
    EXPECT_FLOAT_EQ(once->intervalMax, 5);
    // A negative minimum does not reach the starting timer, which lies between 0 and the maximum
    // of 5.
    EXPECT_GE(once->timer, 0);
    EXPECT_LE(once->timer, 5);
    EXPECT_EQ(once->area, eng::Rect(400, 1, 50, 20));
    // The third token of an area's type, 2.5 in "3,6,2.5", is its speed override.
    EXPECT_FLOAT_EQ(level->spawnAreas.at(1)->speedOverride, 2.5f);

    ASSERT_TRUE(level->villagerInfo);  // the later one replaces the earlier one
    EXPECT_EQ(level->villagerInfo->hp, 80);
    EXPECT_FLOAT_EQ(level->villagerInfo->speed, 2.5f);
    // Durations begin at the fourth token: "80,2.5,9,4,6" gives 4 and 6, and the 9 is not among
    // them.
    EXPECT_EQ(level->villagerInfo->durations, (std::vector<float>{4, 6}));
    ASSERT_TRUE(level->houseMissionInfo);
    // Names are matched by case. The object "Villager" comes last with type "1", yet it changes
    // neither the villager's 80 nor the 3 allowed by "hm".
    EXPECT_EQ(level->houseMissionInfo->allowed, 3);
    ASSERT_EQ(level->conversationInfos.size(), 1u);
    EXPECT_EQ(level->conversationInfos.at(0)->id, 7);
    EXPECT_EQ(level->conversationInfos.at(0)->keys, keysOf({"a", "bb"}));
    EXPECT_FLOAT_EQ(level->playerStartX, 250);  // the last object wins
    EXPECT_FLOAT_EQ(level->playerStartY, 30);
}

// A map version that names no file falls back to the level's plain map; a level with no map at all is
// empty and says so.
TEST_F(LevelTest, MissingMaps) {
    eng::FileUtils::getInstance()->setSearchPaths({});
    SaveLoadData::saveMapVersion(2, "nosuchversion");
    Level* fallback = keep(Level::create(2));
    EXPECT_TRUE(fallback->isLoaded());
    // 90 is the value in level 2's plain map, which shows that the fallback read that map and did
    // not just report success.
    EXPECT_EQ(fallback->liveInSecond, 90);

    // Creating a level without a map still returns an object, so callers have to ask isLoaded. Its
    // fields hold the same defaults as those of an empty map, but the street length is 0.
    Level* none = keep(Level::create(77));
    EXPECT_FALSE(none->isLoaded());
    EXPECT_EQ(none->levelId, 77);
    EXPECT_FLOAT_EQ(none->streetLength(), 0);
    EXPECT_FLOAT_EQ(none->playerStartX, -1);
    EXPECT_EQ(none->maxZombieAtTime, 20);
    EXPECT_TRUE(none->spawnAreas.empty());
}

// ---- the spawner ----

class SpawnerTest : public LevelTest {
protected:
    // A hero whose node stands at x, as the battle's street would hold it.
    Player* heroAt(float x) {
        hero = Player::create();
        eng::Node* node = eng::Node::create();
        // No parent holds this node, so the retain takes the reference that keeps it alive for the
        // test.
        node->retain();
        hero->node = node;
        node->setPositionX(x);
        return hero;
    }
    void TearDown() override {
        // The hero is still null if a test stops before calling heroAt.
        if (hero) hero->release();
        LevelTest::TearDown();
    }
    Player* hero = nullptr;
};

// The middles of the areas are at 1000, 3000 and 3001. With the hero at 1000 the distances are 0,
// 2000 and 2001, and an area must be nearer than 2000 for its timer to run, so just the first one
// counts down.
TEST_F(SpawnerTest, TimersRunOnEveryFourthCallWhileTheHeroIsNear) {
    Level* level = levelFromMap(44, prop("1", "10,1,2,1,5") + prop("offsetCreateEnemy", "2000"),
                                "<objectgroup name=\"enemies\">\n"
                                " <object name=\"1\" type=\"2,4,0\" x=\"900\" width=\"200\"/>\n"
                                " <object name=\"1\" type=\"2,4,0\" x=\"2900\" width=\"200\"/>\n"
                                " <object name=\"1\" type=\"2,4,0\" x=\"2901\" width=\"200\"/>\n"
                                "</objectgroup>\n");
    InfoAreaCreateEnemy* near = level->spawnAreas.at(0);
    InfoAreaCreateEnemy* edge = level->spawnAreas.at(1);  // middle exactly 2000 from the hero
    InfoAreaCreateEnemy* far = level->spawnAreas.at(2);
    // The starting timers are random within their range, so they are fixed here to make the
    // countdown exact.
    near->timer = edge->timer = far->timer = 1.0f;

    level->update();  // no hero yet: the counter does not move
    // The counter lives outside the level and has to be 0 when the test begins. It goes 1, 2, 3
    // and returns to 0 on the fourth call, the one that moves the timers.
    EXPECT_EQ(updateLevelType, 0);
    level->player = heroAt(1000);
    for (int call = 1; call <= 3; ++call) {
        level->update();
        EXPECT_EQ(updateLevelType, call);
    }
    EXPECT_FLOAT_EQ(near->timer, 1.0f);
    level->update();
    EXPECT_EQ(updateLevelType, 0);
    // Each fourth call takes off a fixed 0.05, whatever time has really passed.
    EXPECT_FLOAT_EQ(near->timer, 0.95f);
    EXPECT_FLOAT_EQ(edge->timer, 1.0f);
    EXPECT_FLOAT_EQ(far->timer, 1.0f);

    // It runs out after t / 0.05 bodies (single precision: the 20th or the 21st), then restarts in [2, 4].
    float expected = 0.95f;
    // Starts at 1 because one body has already run. The loop repeats the level's own float
    // subtraction, so rounding decides between 20 and 21 here just as it does there.
    int bodies = 1;
    while (expected > 0) {
        expected -= 0.05f;
        ++bodies;
    }
    // Stops one body short of the end, so that the last value above zero can be checked before the
    // restart overwrites it.
    for (int body = 2; body < bodies; ++body) {
        for (int i = 0; i < 4; ++i) level->update();
    }
    // The loop above left expected at or below zero, so adding one step back gives the timer just
    // before its final body.
    EXPECT_FLOAT_EQ(near->timer, expected + 0.05f);
    for (int i = 0; i < 4; ++i) level->update();
    EXPECT_GE(near->timer, 2);
    EXPECT_LE(near->timer, 4);
}

// Both areas have their middle at 50, well within the default distance of 2000 from the hero at 0.
// A timer of 0.02 is below one step of 0.05, so both run out in the first body.
TEST_F(SpawnerTest, NegativeIntervalSpawnsOnceAndIsSpent) {
    Level* level = levelFromMap(45, prop("1", "10,1,2,1,5"),
                                "<objectgroup name=\"enemies\">\n"
                                " <object name=\"1\" type=\"-1,5,0\" x=\"0\" width=\"100\"/>\n"
                                " <object name=\"9\" type=\"1,1,0\" x=\"0\" width=\"100\"/>\n"
                                "</objectgroup>\n");
    InfoAreaCreateEnemy* once = level->spawnAreas.at(0);
    InfoAreaCreateEnemy* noRecord = level->spawnAreas.at(1);
    once->timer = 0.02f;
    noRecord->timer = 0.02f;
    level->player = heroAt(0);
    for (int i = 0; i < 4; ++i) level->update();
    EXPECT_FLOAT_EQ(once->timer, 0.02f - 0.05f);  // not restarted: spent
    // With the interval "1,1" the restart can give nothing but 1, so an exact comparison works.
    EXPECT_FLOAT_EQ(noRecord->timer, 1.0f);       // a type without a record still restarts
    // Ten more bodies: a spent timer is neither restarted nor lowered further.
    for (int i = 0; i < 40; ++i) level->update();
    EXPECT_FLOAT_EQ(once->timer, 0.02f - 0.05f);
}

// The boot's map load: every level from 1 up to the first without a map file, under its current version,
// then one pooled node of each actor.
TEST_F(LevelTest, LoadMapCachesUpToTheFirstMissingLevel) {
    eng::FileUtils::getInstance()->setSearchPaths({});
    // Has to precede loadMap, which caches each level under the version that is current at that
    // moment.
    SaveLoadData::saveMapVersion(3, "3_1");
    int expected = 0;
    // Counts the files directly, so the expected number follows the sample pack and not loadMap's
    // own result.
    while (eng::FileUtils::getInstance()->isFileExist("maps/map" + std::to_string(expected + 1) + ".tmx"))
        ++expected;
    // Level 3 must fall within the run, or the checks on its two maps below would prove nothing.
    ASSERT_GE(expected, 4);
    EXPECT_EQ(Level::loadMap(), expected);
    Factory* factory = Factory::getInstance();
    EXPECT_TRUE(factory->isTmxLoaded("maps/map1.tmx"));
    EXPECT_TRUE(factory->isTmxLoaded("maps/map3_1.tmx"));
    // Level 3's plain map exists but is not its current version, so it is not cached.
    EXPECT_FALSE(factory->isTmxLoaded("maps/map3.tmx"));
    // The first missing level is expected + 1. The one after it must stay uncached whether or not
    // it has a file, since loading ends at the gap.
    EXPECT_FALSE(factory->isTmxLoaded("maps/map" + std::to_string(expected + 2) + ".tmx"));
    // The checks ask for at least one pooled node, so a larger pool passes too.
    EXPECT_GE(factory->getStoreSize("cos/player.csb"), 1u);
    EXPECT_GE(factory->getStoreSize("cos/enemy1.csb"), 1u);
    EXPECT_GE(factory->getStoreSize("cos/boss1.csb"), 1u);
    EXPECT_GE(factory->getStoreSize("cos/house_1.csb"), 1u);
}

}  // namespace
