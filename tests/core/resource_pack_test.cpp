// The sample resource pack: every designer file builds cleanly with the children and clips the game looks up,
// every table, map, conversation file and sound the game names is there and consistent.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/Factory.h"
#include "core/MyData.h"
#include "core/SaveLoadData.h"
#include "core/TextConvert.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/designer/Timeline.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Node.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/tiled/TMXObjectGroup.h"
#include "engine/tiled/TMXTiledMap.h"

namespace {

// Checks the real resource directory, whose path is compiled in, against the names the tests list
// and against itself. The suite loads sheets and tables once into the shared caches, and the tests
// then look things up there. Designer files are built and searched for children and clips, table
// images are matched with sheet frames, and the conversation keys found in maps are matched with
// conversation records. The map test is the one that changes saved state, and it resets that state
// when done.
const std::string kPack = DEADHOLM_RESOURCES_DIR;

class ResourcePack : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so the tests share what is loaded here and
    // should not alter it. The sheets come before any test because frame lookups go to the shared
    // cache.
    static void SetUpTestSuite() {
        // The first test reads complaints from the record through lines(), so it does not need
        // them echoed.
        eng::LogRecord::setEcho(false);
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setResourceRoot(kPack);
        files->setSearchPaths({"res", "cos"});
        // The three sheets of start-up, and the slot machine's, which the spin screen loads as it opens.
        for (const char* sheet : {"res/shop_icon.plist", "res/game_obj_icon.plist", "res/eff_blood.plist",
                                  "res/slotmachine.plist"}) {
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        SaveLoadData::reset();
        // Filled tables are not read again, so a MyData already in use in this process would keep
        // its old records in place of the pack's.
        MyData::destroyInstance();
        MyData::getInstance()->load();
        // load() leaves this table out, and the image test below needs it.
        MyData::getInstance()->loadDataCharacterUpgrade();
    }
};

// Follows a path of child names, one level per name: "Board/hpBar" takes the child "Board" of the
// node, then "hpBar" of that child. A null node or a missing name on the way gives null, so
// callers can test a whole path with one check.
eng::Node* childAt(eng::Node* node, const std::string& path) {
    std::vector<std::string> names;
    split(names, path, '/');
    for (const std::string& name : names) {
        if (!node) return nullptr;
        node = node->getChildByName(name);
    }
    return node;
}

// Collects the designer files of the whole pack, including those in cos_ipad. The order of a
// directory walk is unspecified, so the list is sorted to report failures in the same order on
// each run.
std::vector<std::string> designerFiles() {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kPack)) {
        if (entry.path().extension() == ".csb") found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST_F(ResourcePack, EveryDesignerFileBuildsWithoutComplaint) {
    auto files = designerFiles();
    // With a wrong or nearly empty directory the loop below would check next to nothing and still
    // pass; the lower bound prevents that.
    ASSERT_GE(files.size(), 60u);
    // Loading the sheets and tables may have logged lines too; clearing here leaves only what the
    // designer files cause.
    eng::LogRecord::clear();
    for (const std::string& file : files) {
        eng::Node* node = eng::DesignerLoader::createNode(file);
        EXPECT_NE(node, nullptr) << file;
        EXPECT_NE(eng::DesignerLoader::createTimeline(file), nullptr) << file;
    }
    // Any recorded line counts as a failure, even if node and timeline were created, so a file
    // that loads with a warning does not pass.
    for (const auto& line : eng::LogRecord::lines()) ADD_FAILURE() << line.text;
}

// One row of the lookup table: a designer file, the child paths it must hold in the form childAt
// takes, and the names of the animation clips its timeline must know. Either list may be empty.
struct Expected {
    const char* file;
    std::vector<const char*> paths;
    std::vector<const char*> clips;
};

TEST_F(ResourcePack, DesignerFilesHoldTheNamesTheGameLooksUp) {
    const std::vector<Expected> expected = {
        {"hud.csb",
         {"Board/pauseBtn", "Board/bulletText", "Board/coinText", "Board/hpBar", "Board/bulletImage",
          "Board/playerImage", "Board/coinImage"},
         {}},
        {"control_node.csb",
         {"leftMove", "rightMove", "beatBtn", "fireBtn", "changeGunBtn/icon", "changeMeleeBtn",
          "itemBtn/icon", "itemBtn/value"},
         {}},
        {"hud_select_level.csb",
         {"map", "backBtn", "settingBtn", "moreGameBtn", "shopBtn", "achievementBtn", "statictisBtn",
          "spinBtn", "backMapBtn", "nextMapBtn", "bar_coin/coinBtn", "bar_coin/coinLb", "bar_dollar/moneyBtn",
          "bar_dollar/moneyLb"},
         {}},
        {"cos/layer_game_over.csb",
         {"Board/board_mission/mission_title", "Board/board_mission/missionP/missionText",
          "Board/recommendBoard/item1/image", "Board/recommendBoard/item1/note", "Board/coinLb",
          "Board/replayBtn", "Board/menuBtn"},
         {"in"}},
        {"cos/layer_win_game.csb",
         {"Board/missionBoard/mission_title", "Board/missionBoard/missionP", "Board/missionBoard/reward",
          "Board/resultBoard/lbScore", "Board/resultBoard/lbBest", "Board/replayBtn", "Board/menuBtn/text",
          "Board/fbBtn", "Board/rateBtn", "Board/btn_watch"},
         {"in", "out"}},
        {"cos/layer_menu.csb", {"playbtn"}, {"show_up"}},
        {"cos/layer_pause.csb",
         {"Board/board_mission/missionP/star_on", "Board/board_today/Node_1/mission_name",
          "Board/board_today/Node_1/icon_mission", "Board/board_achie/item3", "Board/continueBtn",
          "Board/replayBtn", "Board/menuBtn"},
         {"in", "out"}},
        {"cos/layer_setting.csb",
         {"Board/soundBtn/x", "Board/musicBtn/x", "Board/closeBtn", "Board/resetBtn", "Board/leaderBoardBtn"},
         {}},
        {"cos/layer_more_game.csb", {"Board/backBtn"}, {}},
        {"cos/layer_credit.csb", {"Board/backBtn"}, {}},
        {"cos/layer_spin.csb",
         {"Board/control/closeBtn", "Board/control/btn_spin", "Board/control/slot1", "Board/control/slot3",
          "Board/control/layer"},
         {"in", "play", "done", "out"}},
        {"layer_select_boost.csb",
         {"board/closeBtn", "board/list", "bar_coin/coinLb", "bar_dollar/moneyLb"},
         {}},
        {"layer_select_weapon.csb",
         {"board/closeBtn", "board/list", "bar_coin/coinLb", "bar_dollar/moneyLb"},
         {}},
        {"cos/layer_mission_info.csb",
         {"Board/missionBoard/missionP/missionText", "Board/weaponBoard/item3", "Board/weaponBoard/bgitem3",
          "Board/meleeBoard/item1", "Board/bootsBoard/bgitem1", "Board/recommendBoard/list",
          "Board/bulletBoard/note", "Board/bulletBoard/image", "Board/closeBtn", "Board/goBtn"},
         {}},
        {"cos/layer_statictis.csb",
         {"Board/backBtn", "Board/lbBtn", "Board/achieBtn", "Board/lb_money", "Board/lb_dead"},
         {}},
        {"cos/layer_achievement.csb",
         {"Board/backBtn", "Board/today_node/btnClaim/Text_3", "Board/today_node/lb_coin",
          "Board/achiBoard/item1/btnClaim/Text_3", "Board/achiBoard/item3/lb_reward"},
         {}},
        {"cos/layer_not_enough_coin.csb",
         {"Board/buyBtn/value", "Board/coin", "Board/lbCoin", "Board/Text_9", "Board/closeBtn"},
         {"in", "out"}},
        {"cos/effBloodPoint.csb", {"eff1", "eff2"}, {}},
        {"cos/layer_buy_bullet.csb",
         {"Board/bulletBoard/item1/buyBtn", "Board/bulletBoard/item2/image", "Board/lbCoin", "Board/lbBullet",
          "Board/closeBtn"},
         {"in", "out"}},
        {"cos/node_freecoin.csb", {"freeBtn"}, {}},
        {"layer_shop.csb",
         {"Board/closeBtn", "Board/leftBoard/avatar", "Board/rightBoard/data",
          "Board/topBoard/weaponBtn/enable", "Board/topBoard/bootsBtn/disable",
          "Board/topBoard/bar_coin/coinLb", "Board/topBoard/bar_dollar/moneyLb"},
         {}},
        {"cos/timeNode.csb", {"timeTxt"}, {}},
        {"cos/item/icon_zombie_4.csb", {"number"}, {}},
        {"cos/item/icon_zombie_all.csb", {"number"}, {}},
        {"cos/arrow_win_game.csb", {}, {"run"}},
        {"cos/lock_map.csb", {"lbStars"}, {}},
        {"cos/player.csb",
         {"size", "boostTreng", "body_bone/left_hand_bone/hand_l/weapon_left/weapon",
          "body_bone/right_hand_bone/weapon_right/weapon"},
         {"idle_colt", "walk_colt", "stand_shoot_shotgun", "beat_katana", "beat_mace", "dead"}},
        {"shop_character_upgrade.csb",
         {"panel/Image_4", "panel/freeCoin", "panel/item/upgradeBtn/note_1", "panel/item/stateBar"},
         {}},
        {"cos/shop_buy_coin.csb", {"list"}, {}},
        {"cos/shop_boots.csb", {"list"}, {}},
        {"node_conversation.csb",
         {"board/boardButton", "board/textHaveAvatar", "board/textNoHaveAvatar", "board/avatarNode",
          "button"},
         {}},
        {"cos/enemy1.csb",
         {"size", "sizeAttack", "hpBone/hpBar"},
         {"show_up", "walk", "attack", "dead_sword"}},
        {"cos/boss1.csb", {"size", "sizeAttack", "sizeSkill", "hpBone/hpBar"}, {"walk", "skill", "dead"}},
        {"cos/house_1.csb", {"size", "itemIcon"}, {"particle", "activate", "out"}},
        {"cos/item/icon_coin.csb", {"valueText"}, {"show"}},
        {"cos/item/icon_car.csb", {}, {"show"}},
        {"cos/story/story_0.csb", {}, {"show"}},
        {"cos/story/story_0_0.csb", {}, {"show"}},
    };
    Factory* factory = Factory::getInstance();
    for (const Expected& e : expected) {
        // Goes through the Factory, not the loader used above, because the timeline is expected as
        // the user object of the node it returns.
        eng::Node* node = factory->getNode(e.file);
        // Fatal, since the lines below use the node. A missing child or clip is only an EXPECT, so
        // one run lists them all.
        ASSERT_NE(node, nullptr) << e.file;
        for (const char* path : e.paths) EXPECT_NE(childAt(node, path), nullptr) << e.file << ": " << path;
        // The cast gives null if there is no user object or one of another type. Even rows without
        // clips must pass this check.
        auto* timeline = dynamic_cast<eng::Timeline*>(node->getUserObject());
        ASSERT_NE(timeline, nullptr) << e.file;
        for (const char* clip : e.clips)
            EXPECT_TRUE(timeline->IsAnimationInfoExists(clip)) << e.file << ": " << clip;
    }
    // The boot's files are all present.
    for (const char* bare : {"hud.csb", "control_node.csb", "hud_select_level.csb", "layer_select_boost.csb",
                             "layer_select_weapon.csb", "layer_shop.csb", "shop_character_upgrade.csb"}) {
        // This second set lies outside the search paths of the suite, so it is looked for on disk
        // by its full path. That the files also build is covered by the first test, which walks
        // the whole pack.
        EXPECT_TRUE(std::filesystem::exists(kPack + "/cos_ipad/" + bare)) << bare;
    }
}

// Asks the shared cache, so a frame counts only once its sheet has been loaded, which the suite's
// set-up does.
bool hasFrame(const std::string& name) {
    return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
}

TEST_F(ResourcePack, TablesAreFilledAndTheirImagesAreSheetFrames) {
    MyData* data = MyData::getInstance();
    // Sets, because several weapons may share a type and the order of the table does not matter
    // here.
    std::set<std::string> types;
    std::set<std::string> unlocked;
    for (DataWeaponDefault* w : data->weaponDefaults) {
        types.insert(w->type);
        if (w->unlock) unlocked.insert(w->key);
        // Each weapon needs a record in both tables under the same key; a weapon added to one
        // alone fails here.
        EXPECT_NE(data->getDataWeaponUpgrade(w->key), nullptr) << w->key;
    }
    // Compares the whole set, so a type that is missing fails as much as one that is new or
    // misspelt. A new weapon type has to be added here too.
    EXPECT_EQ(types, (std::set<std::string>{"melee_mace", "gun_colt", "shotgun", "gun_ak", "melee_katana",
                                            "gun_bazooka", "gun_laser", "gun_fire"}));
    // A change to the "unlock" flags in the weapon table has to be repeated in this list.
    EXPECT_EQ(unlocked, (std::set<std::string>{"colt", "katana", "shotgun"}));
    for (DataWeaponUpgrade* u : data->weaponUpgrades) EXPECT_TRUE(hasFrame(u->image)) << u->image;
    for (DataCharacterUpgrade* c : data->characterUpgrades) EXPECT_TRUE(hasFrame(c->image)) << c->image;
    for (DataBoots* b : data->boots) EXPECT_TRUE(hasFrame(b->image)) << b->image;
    for (DataCoinDefault* c : data->coinDefaults) EXPECT_TRUE(hasFrame(c->image)) << c->image;
    for (DataTodayTask* t : data->todayTasks) EXPECT_TRUE(hasFrame(t->image)) << t->image;
    for (const auto& g : data->gift) EXPECT_TRUE(hasFrame(g.second)) << g.second;
    // Each entry maps a key to a list of records, hence the inner loop.
    for (const auto& list : data->recommend) {
        for (DataRecommend* r : list.second) EXPECT_TRUE(hasFrame(r->image)) << r->image;
    }
    EXPECT_EQ(data->characterUpgrades.size(), 3u);
    EXPECT_NE(data->getDataPlayerDefault("player1"), nullptr);
    EXPECT_NE(data->getDataBoost("bullet"), nullptr);
    EXPECT_FALSE(data->todayTasks.empty());
    EXPECT_FALSE(data->achievements.empty());
    EXPECT_FALSE(data->unlockCity.empty());
    EXPECT_EQ(data->story.count("0"), 1u);
    EXPECT_EQ(data->story.count("0_0"), 1u);
    EXPECT_FALSE(data->missionName.empty());
    EXPECT_FALSE(data->textDefine.empty());
    EXPECT_TRUE(hasFrame("bag_coin.png"));
    EXPECT_TRUE(hasFrame("coin.png"));
}

// Every conversation key that a map names (house names after the kind, conversation objects) has a record.
TEST_F(ResourcePack, MapsLoadAndTheirConversationKeysExist) {
    // The text is the version, which names the map file, and the number is the level it belongs
    // to. "3" and "3_1" are two versions of level 3.
    const std::vector<std::pair<std::string, int>> maps = {{"1", 1}, {"2", 2}, {"3", 3}, {"3_1", 3}};
    for (const auto& map : maps) {
        std::string file = "maps/map" + map.first + ".tmx";
        eng::TMXTiledMap* tmx = eng::TMXTiledMap::create(file);
        // Fatal, because everything below reads from this map.
        ASSERT_NE(tmx, nullptr) << file;
        EXPECT_FALSE(tmx->getProperties().empty()) << file;
        ASSERT_NE(tmx->getObjectGroup("players"), nullptr) << file;
        // Must come before the load: the conversation path is built from the saved version. For
        // {"3_1", 3} it turns meno3.json into meno3_1.json, which belongs to the map just opened.
        SaveLoadData::saveMapVersion(map.second, map.first);
        MyData::getInstance()->loadDataConversation("meno", "meno", map.second);
        std::vector<std::string> keys;
        // A map may do without houses or conversations, so these groups are optional, unlike
        // "players" above.
        if (auto* houses = tmx->getObjectGroup("houses")) {
            for (const auto& object : houses->getObjects()) {
                std::vector<std::string> tokens;
                split(tokens, object.asValueMap().at("name").asString(), ',');
                // The first token is the kind of house and is skipped; the rest are keys. A name
                // "a,b,c" adds "b" and "c", and "a" alone adds none. The name must yield at least
                // one token for begin() + 1 to be valid.
                keys.insert(keys.end(), tokens.begin() + 1, tokens.end());
            }
        }
        // Here the type holds nothing but keys, so all its tokens count. They go straight into
        // keys, which relies on split adding to the list and not replacing it.
        if (auto* talks = tmx->getObjectGroup("conversation")) {
            for (const auto& object : talks->getObjects())
                split(keys, object.asValueMap().at("type").asString(), ',');
        }
        for (const std::string& key : keys) {
            // Not fatal, so one run names each missing key together with its map.
            EXPECT_NE(MyData::getInstance()->getDataConversationDefault(key), nullptr) << file << ": " << key;
        }
    }
    // Drops the versions saved in the loop, or level 3 would remain on "3_1" for the tests that
    // follow.
    SaveLoadData::reset();
    EXPECT_TRUE(eng::FileUtils::getInstance()->isFileExist("complete_meno/meno2.json"));
}

TEST_F(ResourcePack, TheSoundsTheGamePlaysExist) {
    for (const char* sound :
         {"sfx/sound_click.mp3", "sfx/buy_success_2.mp3", "sfx/bg_music.mp3", "sfx/zombie_breath_1.mp3",
          "sfx/gun_shot_1.mp3", "sfx/gameover.mp3", "sfx/win.mp3"}) {
        // Shows only that the file can be found by the name used here, not that it can be decoded
        // or played.
        EXPECT_TRUE(eng::FileUtils::getInstance()->isFileExist(sound)) << sound;
    }
    EXPECT_TRUE(eng::FileUtils::getInstance()->isFileExist("qorn_logo.png"));
}

}  // namespace
