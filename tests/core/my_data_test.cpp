// The data tables and conversation files: read rules, defaults for wrong kinds, reloading and placeholders.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/MyData.h"
#include "core/SaveLoadData.h"
#include "core/core_fixture.h"
#include "engine/io/FileUtils.h"

namespace {

// Each test writes small JSON files into a temporary directory of its own, lets MyData read them
// and compares the resulting records. The fixture points the shared FileUtils at that directory
// and starts from a new MyData and an emptied SaveLoadData, since all three outlive a single test.
// ConversationTest builds on it and loads the text definitions first, because conversation texts
// are resolved while they are read. Table loads skip a table that is already filled, whereas a
// conversation load replaces the records of the one before.
class MyDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = coretest::makeTempDir("tables");
        // A fatal failure here leaves SetUp before the shared FileUtils gets an empty root, and
        // googletest then skips the test body.
        ASSERT_FALSE(root.empty());
        eng::FileUtils::getInstance()->setResourceRoot(root);
        eng::FileUtils::getInstance()->setSearchPaths({"res"});
        data = MyData::getInstance();
        // A table that is already filled is not read again, so a MyData left from an earlier test
        // would ignore this test's files. The pointer has to be fetched anew after the destroy.
        MyData::destroyInstance();
        data = MyData::getInstance();
        // Saved map versions decide which conversation file is opened; without this, a version
        // saved by one test would redirect the loads of the next.
        SaveLoadData::reset();
    }
    // Swaps the filled MyData for an empty one, so that no record read from the temporary
    // directory outlives it, then deletes the directory.
    void TearDown() override {
        MyData::destroyInstance();
        data = MyData::getInstance();
        std::filesystem::remove_all(root);
    }
    // Writes below "res/", the search path set in SetUp, so the loaders find the table by its bare
    // name. The parts are joined without a separator, so root has to end in one. Conversation
    // files lie outside "res/" and are written with writeFile directly.
    void put(const std::string& name, const std::string& json) {
        coretest::writeFile(root + "res/" + name, json);
    }

    std::string root;
    MyData* data = nullptr;
};

TEST_F(MyDataTest, WeaponRecordsFollowTheReadRules) {
    put("dataWeponDefault.json", R"([
        {"key":"colt","type":"gun_colt","rightHand":true,"bullet_fire":1,"number_bullet":30,"min_damge":12.5,
         "max_damge":20,"fight_off":1.5,"delay_attack":0.25,"decrease_move":0.1,"push_back":3,"unlock":true},
        {"key":"odd","number_bullet":30.5,"bullet_fire":"2","unlock":"true","keep_shoot":1,"min_damge":"5"},
        {"key":"colt","type":"second colt"},
        "not an object", 7])");
    data->loadDataWeaponDefault();
    // Five elements give three records: the string and the 7 are skipped, while both "colt"
    // records stay in the list. A lookup returns the first of them, hence "gun_colt" below.
    ASSERT_EQ(data->weaponDefaults.size(), 3u);
    DataWeaponDefault* colt = data->getDataWeaponDefault("colt");
    ASSERT_NE(colt, nullptr);
    EXPECT_EQ(colt->type, "gun_colt");
    EXPECT_TRUE(colt->rightHand);
    EXPECT_EQ(colt->bullet_fire, 1);
    EXPECT_FLOAT_EQ(colt->number_bullet, 30.0f);
    EXPECT_FLOAT_EQ(colt->min_damge, 12.5f);
    EXPECT_FLOAT_EQ(colt->max_damge, 20);
    EXPECT_FLOAT_EQ(colt->delay_attack, 0.25f);
    EXPECT_FALSE(colt->keep_shoot);
    EXPECT_TRUE(colt->unlock);
    // Another JSON kind than the field's reads as missing.
    DataWeaponDefault* odd = data->getDataWeaponDefault("odd");
    ASSERT_NE(odd, nullptr);
    // number_bullet is held as a float but read as a whole number, so 30.5 counts as the wrong
    // kind and leaves 0. min_damge does take fractions, such as the 12.5 above, but not the string
    // "5". Nothing is converted: "2" is not 2, and 1 is not true.
    EXPECT_FLOAT_EQ(odd->number_bullet, 0);
    EXPECT_EQ(odd->bullet_fire, 0);
    EXPECT_FALSE(odd->unlock);
    EXPECT_FALSE(odd->keep_shoot);
    EXPECT_FLOAT_EQ(odd->min_damge, 0);
    // Keys are compared with their case.
    EXPECT_EQ(data->getDataWeaponDefault("COLT"), nullptr);
}

TEST_F(MyDataTest, EmptyOrBrokenFilesAreReadAgainFilledTablesAreNot) {
    put("boots.json", "[]");
    // An empty list leaves the table empty, so the next call reads the file again and finds
    // "bullet".
    data->loadDataBoots();
    EXPECT_TRUE(data->boots.empty());
    put("boots.json", R"([{"key":"bullet","name":"Bullets","value":1.5,"number":50,"price":100}])");
    data->loadDataBoots();
    ASSERT_EQ(data->boots.size(), 1u);
    EXPECT_EQ(data->getDataBoost("bullet")->number, 50);
    EXPECT_FLOAT_EQ(data->getDataBoost("bullet")->value, 1.5f);
    put("boots.json", R"([{"key":"other"}])");
    // The table now holds a record, so this call leaves it alone and the new file content is never
    // seen.
    data->loadDataBoots();
    EXPECT_EQ(data->getDataBoost("other"), nullptr);

    // In order: an object where a list is expected, a trailing comma, no content, no JSON at all,
    // and a valid list that holds no objects. Each must end with an empty table, not with a crash
    // or half a record.
    const char* broken[] = {"{\"key\":\"x\"}", "[{\"key\":\"x\"},]", "", "nonsense", "[1,2,3]"};
    for (const char* text : broken) {
        // Starts anew for each text, because a text that did fill the table would keep the
        // following ones from being read.
        MyData::destroyInstance();
        data = MyData::getInstance();
        put("todayTask.json", text);
        data->loadDataTodayTask();
        EXPECT_TRUE(data->todayTasks.empty()) << text;
    }
}

TEST_F(MyDataTest, LoadFillsThirteenTablesAndLeavesCharacterUpgradesForLater) {
    put("dataWeponDefault.json", R"([{"key":"colt"}])");
    put("weaponUpgrade.json", R"([{"key":"colt","moneyBuy":2,"coinBuy":300,"coinUpgrade":[10,20.5,30],
                                   "damgeUpgrade":[1,1.5,"x"]}])");
    put("dataPlayerDefault.json", R"([{"key":"player1","hp":100,"move_normal":4.5,"damge":2}])");
    put("recommend.json", R"([{"1":[{"type":"weapon","image":"a.png","note":"n1"}]},
                              {"1":[{"type":"coin","image":"b.png","note":"n2"},{"type":"boots"}]},
                              {"2":"not a list"}])");
    put("textDefine.json", R"([{"hero":"Jack"},{},{"num":5,"city":"Deadholm"}])");
    put("boots.json", R"([{"key":"boost_health"}])");
    put("todayTask.json", R"([{"key":"t1","require":5,"require_type":"e1","condition":2}])");
    put("coinData.json", R"([{"key":"c1","type":"coin pack","coin":500,"usd":"$0.99"}])");
    put("achievement.json", R"([{"key":3,"name":"Three"},{"key":"4","name":"String key"}])");
    put("unlockCity.json", R"([{"key":2,"require":10},{"key":2,"require":12},{"key":3}])");
    put("story.json", R"([{"level_version":"0","csb":"cos/story/story_0.csb"}])");
    put("missionName.json", R"([{"level_version":"1","name":"First"}])");
    put("gift.json", R"([{"key":"g1","img":"gift1.png"}])");
    put("characterUpgrade.json", R"([{"key":"hp","coinUpgrade":[1,2],"valueUpgrade":[10,20]}])");
    data->load();
    EXPECT_EQ(data->weaponDefaults.size(), 1u);
    DataWeaponUpgrade* upgrade = data->getDataWeaponUpgrade("colt");
    ASSERT_NE(upgrade, nullptr);
    // In a list, an element of the wrong kind is left out, not set to 0, so later ones move up:
    // 20.5 is dropped and 30 takes index 1 in place of 2.
    EXPECT_EQ(upgrade->coinUpgrade, (std::vector<int>{10, 30}));
    EXPECT_EQ(upgrade->damgeUpgrade, (std::vector<float>{1, 1.5f}));
    EXPECT_FLOAT_EQ(data->getDataPlayerDefault("player1")->hp, 100);
    // Key "1" occurs twice and the later list replaces the earlier one, which is why the first
    // note is "n2". Key "2" holds no list and makes no entry.
    ASSERT_EQ(data->recommend.size(), 1u);
    ASSERT_EQ(data->recommend.at("1").size(), 2u);
    EXPECT_EQ(data->recommend.at("1").at(0)->note, "n2");
    // The objects of the list are merged into one map; the empty object adds nothing, and "num" is
    // dropped because its value is not a string.
    EXPECT_EQ(data->textDefine, (std::map<std::string, std::string>{{"hero", "Jack"}, {"city", "Deadholm"}}));
    // Spaces are taken out of the type: "coin pack" is stored as "coinpack".
    EXPECT_EQ(data->getDataCoinDefault("c1")->type, "coinpack");
    ASSERT_EQ(data->achievements.size(), 2u);
    EXPECT_EQ(data->achievements.at(0)->key, 3);
    // The key is a number here, so the string "4" reads as missing and gives 0, but the record
    // itself is kept.
    EXPECT_EQ(data->achievements.at(1)->key, 0);
    // The second record for key 2 overwrites the 10 with 12, and key 3 has no "require", so it
    // gets 0.
    EXPECT_EQ(data->unlockCity, (std::map<int, int>{{2, 12}, {3, 0}}));
    EXPECT_EQ(data->story.at("0"), "cos/story/story_0.csb");
    EXPECT_EQ(data->missionName.at("1"), "First");
    EXPECT_EQ(data->gift.at("g1"), "gift1.png");
    EXPECT_EQ(data->todayTasks.at(0)->condition, 2);
    // The file is there, yet load() does not touch this table; code that needs it has to call
    // loadDataCharacterUpgrade itself.
    EXPECT_TRUE(data->characterUpgrades.empty());
    data->loadDataCharacterUpgrade();
    ASSERT_NE(data->getDataCharactreUpgrade("hp"), nullptr);
    EXPECT_EQ(data->getDataCharactreUpgrade("hp")->valueUpgrade, (std::vector<float>{10, 20}));
}

class ConversationTest : public MyDataTest {
protected:
    void SetUp() override {
        // The base goes first: put() needs its root, and the definitions must go into the MyData
        // that it creates.
        MyDataTest::SetUp();
        put("textDefine.json", R"([{"hero":"Jack","loop":"again [loop]","a":"[b]","b":"[a]"}])");
        data->loadDataTextDefineDefault();
    }
};

TEST_F(ConversationTest, TextPlaceholders) {
    // A name without a definition loses its brackets and stays as text, as "hero2" does. An empty
    // pair is kept. In "[[hero]]" only the inner pair is replaced, and the "[Jack]" that results
    // is not looked up again.
    const std::pair<const char*, const char*> cases[] = {
        {"Hi [hero]!", "Hi Jack!"},
        {"[hero] and [hero]", "Jack and Jack"},
        {"[hero][hero2]", "Jackhero2"},
        {"[x without a closing bracket", "[x without a closing bracket"},
        {"[] and [[hero]]", "[] and [Jack]"},
        // Definitions that name themselves or each other end after one replacement.
        {"[loop]", "again [loop]"},
        {"[a]", "[b]"},
    };
    for (const auto& c : cases) EXPECT_EQ(data->resolveText(c.first), c.second) << c.first;
}

TEST_F(ConversationTest, RecordsFromTheLevelsFile) {
    coretest::writeFile(root + "meno/meno1.json", R"([
        {"key":"c_intro","avatar":"cos/avatar_jack.csb","text":"Hi [hero]!","keep":true,"extra":1,
         "condition":{"kill":3,"coin":[" <= ",2],"bad":[">="],"worse":"x","frac":1.5},
         "buttons":{"ok":{"next":"c_two","coin":50,"shown":false,"x":1.5,"n":null,"arr":[1],"o":{}},
                    "skip":{"next":true},"notobj":5},
         "iconstxt":[{"image":"coin.png","x":10,"y":-2.5},{"x":3},5]},
        {"key":"c_intro","text":"second"},
        {"key":"c_plain","keep":"true"}])");
    // The path is made of folder, file prefix and version: "meno/" + "meno" + "1" + ".json". With
    // no version saved for level 1, its number is used.
    data->loadDataConversation("meno", "meno", 1);
    ASSERT_EQ(data->conversations.size(), 3u);
    DataConversationDefault* intro = data->getDataConversationDefault("c_intro");
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->text, "Hi Jack!");
    EXPECT_EQ(intro->avatar, "cos/avatar_jack.csb");
    EXPECT_TRUE(intro->keep);
    EXPECT_FALSE(intro->shown);
    // A bare number means "at least", so "kill":3 becomes {">=", 3}. A pair gives its own
    // operator, trimmed of spaces. The other three are dropped: a pair without a number, a string
    // and a fraction.
    DataConversationDefault::Conditions conditions{{"kill", {">=", 3}}, {"coin", {"<=", 2}}};
    EXPECT_EQ(intro->condition, conditions);
    const auto& ok = intro->buttons.at("ok");
    // Of the seven entries the string, the whole number, the bool and the fraction remain, in the
    // order of the file. The null, the list and the object are left out, and so close up the
    // indexes.
    ASSERT_EQ(ok.size(), 4u);
    EXPECT_EQ(ok[0].first, "next");
    EXPECT_EQ(ok[0].second, eng::Value("c_two"));
    EXPECT_EQ(ok[1].second, eng::Value(50));
    EXPECT_EQ(ok[2].second, eng::Value(false));
    EXPECT_EQ(ok[3].second, eng::Value(1.5));
    EXPECT_EQ(intro->buttons.at("skip").at(0).second, eng::Value(true));
    EXPECT_EQ(intro->buttons.count("notobj"), 0u);
    // The 5 is skipped, but {"x":3} still makes an entry with defaults for what it lacks.
    ASSERT_EQ(intro->iconstxt.size(), 2u);
    EXPECT_EQ(intro->iconstxt[0].image, "coin.png");
    EXPECT_FLOAT_EQ(intro->iconstxt[0].y, -2.5f);
    EXPECT_EQ(intro->iconstxt[1].image, "");
    EXPECT_FLOAT_EQ(intro->iconstxt[1].x, 3);
    EXPECT_FALSE(data->getDataConversationDefault("c_plain")->keep);
}

TEST_F(ConversationTest, PathFollowsTheMapVersionAndAMissingFileLeavesNoRecords) {
    coretest::writeFile(root + "meno/meno1.json", R"([{"key":"one"}])");
    coretest::writeFile(root + "complete_meno/meno3_1.json", R"([{"key":"three"}])");
    data->loadDataConversation("meno", "meno", 1);
    ASSERT_NE(data->getDataConversationDefault("one"), nullptr);
    // From here on level 3 stands for version "3_1", so the load below opens meno3_1.json instead
    // of meno3.json.
    SaveLoadData::saveMapVersion(3, "3_1");
    data->loadDataConversation("complete_meno", "meno", 3);
    // Records of the previous level must be gone, or its conversations could turn up under the
    // same keys in this one.
    EXPECT_EQ(data->getDataConversationDefault("one"), nullptr);
    ASSERT_NE(data->getDataConversationDefault("three"), nullptr);
    // There is no file for level 2. The old records are cleared all the same, so "three" does not
    // linger.
    data->loadDataConversation("meno", "meno", 2);
    EXPECT_TRUE(data->conversations.empty());
    // A version that would climb out of the folder falls back to the level's number.
    coretest::writeFile(root + "secret.json", R"([{"key":"leak"}])");
    SaveLoadData::saveMapVersion(1, "/../secret");
    data->loadDataConversation("meno", "meno", 1);
    EXPECT_EQ(data->getDataConversationDefault("leak"), nullptr);
    // "one" comes from meno1.json, so finding it proves that the fallback file was read and that
    // the load did not just give up.
    EXPECT_NE(data->getDataConversationDefault("one"), nullptr);
}

}  // namespace
