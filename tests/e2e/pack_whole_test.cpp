// The sample pack whole: every file that a data table, a conversation, a designer file, a sprite sheet or a
// level map of the pack names is in the pack where the game looks for it, so that a missing background or
// icon fails here instead of leaving an empty place on a screen. Names the game probes on purpose until the
// first one missing (the preloads of cos/house_%d.csb, cos/enemy%d.csb, cos/boss%d.csb) are not names the
// pack gives, so they are not required; the kinds a map does use are.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle/Boss.h"
#include "battle/Enemy.h"
#include "battle/House.h"
#include "battle/HouseMission.h"
#include "battle/Level.h"
#include "battle/Transport.h"
#include "battle/Villager.h"
#include "core/MyData.h"
#include "core/SaveLoadData.h"
#include "engine/io/FileUtils.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/tiled/TMXMapInfo.h"
#include "engine/tiled/TMXTilesetInfo.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A string value names a file when it ends in one of the pack's file kinds.
bool namesAFile(const std::string& text) {
    const std::string name = lower(text);
    for (const char* kind : {".png", ".jpg", ".csb", ".plist", ".mp3", ".json", ".tmx"}) {
        if (endsWith(name, kind)) return true;
    }
    return false;
}

void collectNames(const rapidjson::Value& value, std::vector<std::string>& names) {
    if (value.IsString()) {
        const std::string text(value.GetString(), value.GetStringLength());
        if (namesAFile(text)) names.push_back(text);
    } else if (value.IsObject()) {
        for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) collectNames(it->value, names);
    } else if (value.IsArray()) {
        for (const auto& item : value.GetArray()) collectNames(item, names);
    }
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The files of a pack (under its root) and the frames of its sprite sheets (res/*.plist, loaded into the
// engine's frame cache with the root as the resource root).
class PackIndex {
public:
    explicit PackIndex(fs::path root) : _root(std::move(root)) {
        eng::FileUtils::getInstance()->setResourceRoot(_root.string());
        for (const fs::path& sheet : files("res", ".plist")) {
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(relative(sheet));
        }
    }

    // Whether the game finds the name on every screen: a name with a folder from the root; a bare name
    // through the search paths both of wide screens (res, cos, the root) and of 4:3 ones (res, cos_ipad, the
    // root); a picture also as a frame of a sprite sheet.
    bool finds(const std::string& name) const {
        if (name.empty()) return false;
        if (endsWith(lower(name), ".png") && eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
            return true;
        if (name.find('/') != std::string::npos) return isFile(name);
        for (const char* screenFolder : {"cos", "cos_ipad"}) {
            if (!isFile(fs::path("res") / name) && !isFile(fs::path(screenFolder) / name) && !isFile(name))
                return false;
        }
        return true;
    }

    // "<file>: <name>" for each name that a JSON file of the pack (a table, a conversation, a designer
    // file) gives and the pack does not hold; also the files that are no JSON at all.
    std::vector<std::string> missingNames(std::size_t* documents = nullptr) const {
        std::vector<std::string> missing;
        std::vector<fs::path> all = files("", ".json");
        for (const fs::path& file : files("", ".csb")) all.push_back(file);
        for (const fs::path& file : all) {
            rapidjson::Document document;
            document.Parse(readFile(file).c_str());
            if (document.HasParseError()) {
                missing.push_back(relative(file) + ": not JSON");
                continue;
            }
            std::vector<std::string> names;
            collectNames(document, names);
            for (const std::string& name : names) {
                if (!finds(name)) missing.push_back(relative(file) + ": " + name);
            }
        }
        if (documents) *documents = all.size();
        return missing;
    }

    // The files below the folder (the root for "") whose names end in the kind, sorted.
    std::vector<fs::path> files(const std::string& folder, const std::string& kind) const {
        std::vector<fs::path> found;
        const fs::path top = _root / folder;
        if (!fs::is_directory(top)) return found;
        for (const auto& entry : fs::recursive_directory_iterator(top)) {
            if (entry.is_regular_file() && endsWith(lower(entry.path().filename().string()), kind))
                found.push_back(entry.path());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    std::string relative(const fs::path& file) const { return fs::relative(file, _root).generic_string(); }

private:
    bool isFile(const fs::path& name) const { return fs::is_regular_file(_root / name); }

    fs::path _root;
};

std::string listed(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "  " + line + "\n";
    return text;
}

class PackWholeTest : public testsupport::GameFixture {
protected:
    void TearDown() override {
        eng::SpriteFrameCache::destroyInstance();
        GameFixture::TearDown();
    }
};

TEST_F(PackWholeTest, EveryNameInATableConversationOrDesignerFileIsInThePack) {
    PackIndex pack(DEADHOLM_RESOURCES_DIR);
    std::size_t documents = 0;
    const std::vector<std::string> missing = pack.missingNames(&documents);
    EXPECT_GT(documents, 100u) << "the pack's tables, conversations and designer files were not all read";
    EXPECT_TRUE(missing.empty()) << "named but not in the pack:\n" << listed(missing);
}

TEST_F(PackWholeTest, EverySpriteSheetHasItsPictureAndEveryFrameLiesOnIt) {
    PackIndex pack(DEADHOLM_RESOURCES_DIR);
    const std::vector<fs::path> sheets = pack.files("res", ".plist");
    ASSERT_FALSE(sheets.empty());
    for (const fs::path& sheet : sheets) {
        const std::string name = pack.relative(sheet);
        SCOPED_TRACE(name);
        const std::vector<std::string> frames =
            eng::SpriteFrameCache::getInstance()->getSpriteFrameNamesFromFile(name);
        EXPECT_FALSE(frames.empty()) << "a sheet without frames";
        for (const std::string& frameName : frames) {
            eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
            ASSERT_NE(frame, nullptr) << frameName;
            eng::Texture2D* texture = frame->getTexture();
            ASSERT_NE(texture, nullptr)
                << frameName << ": its picture " << frame->getTexturePath() << " is not there";
            const eng::Rect& rect = frame->getRect();
            EXPECT_TRUE(rect.getMinX() >= 0 && rect.getMinY() >= 0 &&
                        rect.getMaxX() <= texture->getPixelsWide() &&
                        rect.getMaxY() <= texture->getPixelsHigh())
                << frameName << " leaves its picture";
        }
    }
}

// Each map of the pack as the game reads it (under its map version), and the files and conversations that
// what it places needs: its tiles, its background, the designer file of every zombie kind it spawns, every
// boss, house and house item, the villager, the defended house and the car, the conversation of every key
// it names, and the maps it unlocks.
TEST_F(PackWholeTest, EveryLevelMapFindsWhatItPlaces) {
    bootGame();
    PackIndex pack(DEADHOLM_RESOURCES_DIR);
    const std::vector<fs::path> maps = pack.files("maps", ".tmx");
    ASSERT_GE(maps.size(), 4u);
    for (const fs::path& path : maps) {
        const std::string file = pack.relative(path);
        SCOPED_TRACE(file);
        const std::string version = path.stem().string().substr(3);  // "map3_1" -> "3_1"
        const int levelId = std::atoi(version.c_str());
        ASSERT_GT(levelId, 0);
        std::vector<std::string> missing;
        auto need = [&](const std::string& what, const std::string& name) {
            if (!pack.finds(name)) missing.push_back(what + ": " + name);
        };

        eng::TMXMapInfo* info = eng::TMXMapInfo::create(file);
        ASSERT_NE(info, nullptr) << eng::TMXMapInfo::lastError();
        for (eng::TMXTilesetInfo* tiles : info->getTilesets()) {
            if (!tiles->imageSource.empty() &&
                !eng::FileUtils::getInstance()->isFileExist(tiles->imageSource))
                missing.push_back("tiles " + tiles->name + ": " + tiles->imageSource);
        }

        SaveLoadData::saveMapVersion(levelId, version);
        eng::RefPtr<Level> level(Level::create(levelId));
        level->release();  // the RefPtr holds the one reference
        ASSERT_TRUE(level->isLoaded());
        ASSERT_EQ(Level::mapFileName(levelId), file);
        need("background", level->bgName);
        std::set<int> zombieKinds;
        for (InfoAreaCreateEnemy* area : level->spawnAreas) zombieKinds.insert(area->zombieType);
        for (int kind : zombieKinds) {
            eng::RefPtr<Enemy> zombie(Enemy::create());
            zombie->release();
            zombie->type = kind;
            need("zombie kind " + std::to_string(kind), zombie->fileName());
        }
        for (InfoBoss* record : level->bossInfos) {
            eng::RefPtr<Boss> boss(Boss::create());
            boss->release();
            boss->type = record->bossType;
            need("boss", boss->fileName());
        }
        auto needConversation = [&](const std::string& key) {
            if (!MyData::getInstance()->getDataConversationDefault(key))
                missing.push_back("conversation key " + key + " (meno/meno" + version + ".json)");
        };
        bool car = false;
        for (InfoHouse* record : level->houses) {
            eng::RefPtr<House> house(House::create());
            house->release();
            house->houseKind = record->houseKind;
            house->item = record->item;
            house->values = record->values;
            need("house", house->fileName());
            if (house->fileIconItemName() != "null")
                need("house item " + record->item, house->fileIconItemName());
            car = car || house->isItemCar();
            for (const std::string& key : record->conversationKeys) needConversation(key);
        }
        if (car) need("car", Transport::fileName());
        if (level->villagerInfo) need("villager", Villager::fileName());
        if (level->houseMissionInfo) need("defended house", HouseMission::fileName());
        for (InfoConversation* record : level->conversationInfos) {
            for (const std::string& key : record->keys) needConversation(key);
        }
        for (const auto& [unlocked, unlockedVersion] : level->unlockMaps) {
            need("unlocked map of level " + std::to_string(unlocked), "maps/map" + unlockedVersion + ".tmx");
        }
        EXPECT_TRUE(missing.empty()) << file << " places what the pack does not hold:\n" << listed(missing);
        SaveLoadData::saveMapVersion(levelId, std::to_string(levelId));
    }
}

// The check fails where it should: in a pack of its own making, a bare designer file in cos/ but not in
// cos_ipad/ (a 4:3 screen would not find it), a file named with its folder that is not there and a sound
// that is not there are reported; a frame of a sheet and a file in both screen folders are found.
TEST_F(PackWholeTest, ANameThePackDoesNotHoldIsReported) {
    const fs::path root = fs::path(writable) / "pack";
    for (const char* folder : {"res", "cos", "cos_ipad"}) fs::create_directories(root / folder);
    for (const char* kind : {".plist", ".png"}) {
        fs::copy_file(fs::path(DEADHOLM_RESOURCES_DIR) / "res" / (std::string("shop_icon") + kind),
                      root / "res" / (std::string("shop_icon") + kind));
    }
    const std::string empty = R"({"version": 1, "root": {"type": "Node", "name": "n"}})";
    std::ofstream(root / "cos" / "both.csb") << empty;
    std::ofstream(root / "cos_ipad" / "both.csb") << empty;
    std::ofstream(root / "cos" / "wide_only.csb") << empty;
    std::ofstream(root / "cos" / "screen.csb") << R"({"version": 1, "root": {"type": "Node", "name": "screen",
        "children": [{"type": "Sprite", "name": "a", "spriteFrame": "coin.png"},
                     {"type": "Sprite", "name": "b", "spriteFrame": "no_such_icon.png"}]}})";
    std::ofstream(root / "table.json")
        << R"([{"layout": "both.csb", "other": "wide_only.csb", "avatar": "cos/no_such.csb",
                "sound": "sfx/gone.mp3", "note": "not a name"}])";
    PackIndex pack(root);
    const std::vector<std::string> missing = pack.missingNames();
    const std::vector<std::string> expected = {"table.json: wide_only.csb", "table.json: cos/no_such.csb",
                                               "table.json: sfx/gone.mp3",
                                               "cos/screen.csb: no_such_icon.png"};
    EXPECT_EQ(missing, expected) << listed(missing);
    EXPECT_TRUE(pack.finds("both.csb"));
    EXPECT_TRUE(pack.finds("coin.png"));
    EXPECT_FALSE(pack.finds("wide_only.csb"));
}

}  // namespace
