// The level model: reading a level's map properties and object groups into records, and the spawner.
#include "battle/Level.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "battle/Boss.h"
#include "battle/Enemy.h"
#include "battle/House.h"
#include "battle/MainGame.h"
#include "battle/Player.h"
#include "core/Factory.h"
#include "core/Kit.h"
#include "core/MyData.h"
#include "core/SaveLoadData.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "engine/tiled/TMXObjectGroup.h"
#include "engine/tiled/TMXTiledMap.h"

// Turns a tiled level map into typed records and spawns enemies from them while the level runs.
// Text goes through splitTokens, then tokenInt, tokenFloat or tokenText, into the convert
// functions, which fill records by token position; readProperties and readObjectGroups store the
// results in the Level. loadMap hands the maps to the Factory, and init fetches them there by the
// same file name. update then works on the stored areas and enemy types. This counter is a global
// shared by all levels; init sets it back to 0, and update does its work on every fourth call.
int updateLevelType = 0;

namespace {

// Highest type number looked up in the map properties, both for "1" to "49" and for
// "kill_zombie_1" to "kill_zombie_49". A map that defines type 50 needs a larger value here, or
// the type is ignored.
const int kMaxZombieTypes = 49;
// The boot stops at the first missing map anyway; this only bounds a pathological pack.
const int kMaxLevelMaps = 1000;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
// Compares characters directly because the standard isdigit is undefined for negative char values,
// which non-ASCII map text can contain.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The longest prefix of text (after blanks) that reads as a decimal number: sign, digits, and for a float
// a fraction and an exponent. Empty when the text does not begin with a number.
std::string numberPrefix(const std::string& text, bool withFraction) {
    // The index i marks the end of what is accepted so far, while j looks ahead and is taken over
    // only when the part it read is complete. For floats, " -1.5e3x" gives "-1.5e3" and "5e" gives
    // "5", as no digit follows the exponent letter. For integers, "7.9" gives "7".
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    if (withFraction && i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        std::size_t fraction = 0;
        while (j < text.size() && isDigit(text[j])) ++j, ++fraction;
        // One digit on either side of the point is enough: "1." and ".5" are numbers, a lone "."
        // is not.
        if (digits + fraction > 0) {
            i = j;
            digits += fraction;
        }
    }
    if (digits == 0) return std::string();
    if (withFraction && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        std::size_t expDigits = 0;
        while (j < text.size() && isDigit(text[j])) ++j, ++expDigits;
        if (expDigits > 0) i = j;
    }
    return text.substr(start, i - start);
}

// Returns a pointer into the map, or null for a missing key, so callers can tell a missing
// property from an empty one. It must not outlive the map.
const eng::Value* find(const eng::ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

std::string attrText(const eng::ValueMap& object, const std::string& key) {
    const eng::Value* value = find(object, key);
    return value ? value->asString() : std::string();
}

// A missing attribute reads as 0, so an object without "x" lands at the left edge instead of
// failing.
float attrFloat(const eng::ValueMap& object, const std::string& key) {
    const eng::Value* value = find(object, key);
    return value ? value->asFloat() : 0.0f;
}

MissionGoal parseGoal(const std::string& text) {
    std::pair<int, int> pair = Level::convertStringToPairIntInt(text);
    return MissionGoal{pair.first, pair.second};
}

}  // namespace

// ---- comma lists ----

std::vector<std::string> Level::splitTokens(const std::string& text) {
    // Empty tokens are dropped, so later values move up: "100,,20" gives "100" and "20", and the
    // 20 is then read as the second value. A token of blanks alone is kept and reads as the number
    // 0. Empty text gives no tokens.
    std::vector<std::string> tokens;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (comma > start) tokens.push_back(text.substr(start, comma - start));
        // After the last token comma equals the text size, so start becomes size + 1 and the loop
        // ends, also for empty text.
        start = comma + 1;
    }
    return tokens;
}

int Level::tokenInt(const std::string& token) {
    std::string digits = numberPrefix(token, false);
    if (digits.empty()) return 0;
    errno = 0;
    // strtoll itself stops at the limits of long long, so even a very long row of digits reaches
    // the two checks below and is clamped to the int range: "3000000000" gives INT_MAX.
    long long value = std::strtoll(digits.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float Level::tokenFloat(const std::string& token) {
    std::string number = numberPrefix(token, true);
    if (number.empty()) return 0.0f;
    return std::strtof(number.c_str(), nullptr);
}

std::string Level::tokenText(const std::string& token) {
    return Kit::replaceString(token, " ", "");
}

// ---- parsers ----

InfoEnemy* Level::convertJsonToInfoEnemy(int type, const std::string& text) {
    InfoEnemy* record = InfoEnemy::create();
    record->type = type;
    std::vector<std::string> t = splitTokens(text);
    if (t.size() > 0) record->hp = static_cast<float>(tokenInt(t[0]));
    if (t.size() > 1) record->damageMin = static_cast<float>(tokenInt(t[1]));
    if (t.size() > 2) record->damageMax = static_cast<float>(tokenInt(t[2]));
    if (t.size() > 3) record->speed = tokenFloat(t[3]);
    if (t.size() > 4) record->coin = tokenInt(t[4]);
    return record;
}

std::vector<std::pair<int, std::string>> Level::convertJsonToInfoUnlockMap(const std::string& text) {
    std::vector<std::pair<int, std::string>> pairs;
    std::vector<std::string> t = splitTokens(text);
    // Reads level and version in pairs: "3,3b,5,5b" gives (3, "3b") and (5, "5b"). The bound i + 1
    // drops a last number without a partner.
    for (std::size_t i = 0; i + 1 < t.size(); i += 2) pairs.emplace_back(tokenInt(t[i]), tokenText(t[i + 1]));
    return pairs;
}

// The name holds the house kind and then conversation keys; the type holds goal, item, kept and
// then numbers. With name "2,hello" and type "1,people,g,30,40" the house is of kind 2 with the
// key "hello", is a goal, has the item "people", is kept, and has the values 30 and 40.
InfoHouse* Level::convertJsonToInfoHouse(const eng::ValueMap& object) {
    InfoHouse* record = InfoHouse::create();
    std::vector<std::string> name = splitTokens(attrText(object, "name"));
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (i == 0) {
            record->houseKind = tokenInt(name[0]);
        } else {
            record->conversationKeys.push_back(tokenText(name[i]));
        }
    }
    std::vector<std::string> type = splitTokens(attrText(object, "type"));
    for (std::size_t i = 0; i < type.size(); ++i) {
        if (i == 0) {
            record->goal = tokenInt(type[0]) == 1;
        } else if (i == 1) {
            record->item = tokenText(type[1]);
        } else if (i == 2) {
            record->kept = tokenText(type[2]) == "g";
        } else {
            record->values.push_back(static_cast<float>(tokenInt(type[i])));
        }
    }
    record->x = attrFloat(object, "x");
    record->y = attrFloat(object, "y");
    return record;
}

InfoAreaCreateEnemy* Level::convertJsonToTimeCreateEnemy(const eng::ValueMap& object) {
    InfoAreaCreateEnemy* record = InfoAreaCreateEnemy::create();
    record->zombieType = tokenInt(attrText(object, "name"));
    std::vector<std::string> t = splitTokens(attrText(object, "type"));
    if (t.size() > 0) record->intervalMin = static_cast<float>(tokenInt(t[0]));
    if (t.size() > 1) record->intervalMax = static_cast<float>(tokenInt(t[1]));
    if (t.size() > 2) record->speedOverride = tokenFloat(t[2]);
    record->area = eng::Rect(attrFloat(object, "x"), attrFloat(object, "y"), attrFloat(object, "width"),
                             attrFloat(object, "height"));
    // A random first wait spreads the areas out, so that they don't all spawn in the same moment.
    // It must come after the interval has been parsed, as it uses intervalMax.
    record->timer = Kit::randomFloat(0, record->intervalMax);
    return record;
}

InfoVillager* Level::convertJsonToInfoVillager(const eng::ValueMap& object) {
    InfoVillager* record = InfoVillager::create();
    std::vector<std::string> t = splitTokens(attrText(object, "type"));
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (i == 0) {
            record->hp = tokenInt(t[0]);
        } else if (i == 1) {
            record->speed = tokenFloat(t[1]);
        } else if (i >= 3) {
            record->durations.push_back(tokenFloat(t[i]));
        }
    }
    record->x = attrFloat(object, "x");
    record->y = attrFloat(object, "y");
    return record;
}

InfoHouseMission* Level::convertJsonToInfoHouseMission(const eng::ValueMap& object) {
    InfoHouseMission* record = InfoHouseMission::create();
    std::vector<std::string> t = splitTokens(attrText(object, "type"));
    if (!t.empty()) record->allowed = tokenInt(t[0]);
    record->x = attrFloat(object, "x");
    record->y = attrFloat(object, "y");
    return record;
}

InfoBoss* Level::convertJsonToInfoBoss(const eng::ValueMap& object) {
    InfoBoss* record = InfoBoss::create();
    record->bossType = tokenInt(attrText(object, "name"));
    std::vector<std::string> t = splitTokens(attrText(object, "type"));
    // The array order is the token order, so a new field must not be put between these.
    // "500,10,20,3,50,8,2" gives hp 500, damage 10 to 20, speed 3, coin 50, skillCooldown 8 and
    // skillValue 2. These numbers go through tokenInt, which cuts off fractions.
    float* floats[] = {&record->hp, &record->damageMin, &record->damageMax, &record->speed};
    for (std::size_t i = 0; i < 4 && i < t.size(); ++i) *floats[i] = static_cast<float>(tokenInt(t[i]));
    if (t.size() > 4) record->coin = tokenInt(t[4]);
    if (t.size() > 5) record->skillCooldown = static_cast<float>(tokenInt(t[5]));
    if (t.size() > 6) record->skillValue = static_cast<float>(tokenInt(t[6]));
    record->x = attrFloat(object, "x");
    record->y = attrFloat(object, "y");
    return record;
}

InfoConversation* Level::convertJsonToInfoConversation(const eng::ValueMap& object) {
    InfoConversation* record = InfoConversation::create();
    record->id = tokenInt(attrText(object, "name"));
    for (const std::string& token : splitTokens(attrText(object, "type")))
        record->keys.push_back(tokenText(token));
    record->x = attrFloat(object, "x");
    record->y = attrFloat(object, "y");
    return record;
}

std::pair<int, int> Level::convertStringToPairIntInt(const std::string& text) {
    std::vector<std::string> t = splitTokens(text);
    // The first number is -1 when the text has no tokens, which keeps it apart from a goal of 0.
    // "12" gives {12, 0} and "12,50" gives {12, 50}.
    if (t.empty()) return {-1, 0};
    if (t.size() == 1) return {tokenInt(t[0]), 0};
    return {tokenInt(t[0]), tokenInt(t[1])};
}

// ---- loading ----

std::string Level::mapFileName(int levelId) {
    std::string number = std::to_string(levelId);
    // The saved version replaces the number in the name: level 3 with version "3b" uses
    // "maps/map3b.tmx". Without a saved one, the level number passed as the default applies.
    return "maps/map" + SaveLoadData::loadMapVersion(levelId, number) + ".tmx";
}

// Levels must be numbered without gaps: if map 7 is missing, map 8 is not cached here even when
// its file exists. The preloads run whatever the count, and the return value is the number of maps
// cached.
int Level::loadMap() {
    int cached = 0;
    for (int level = 1; level <= kMaxLevelMaps; ++level) {
        // The first level without a map file ends the list (that is expected, not an error); a map that
        // is there but cannot be read ends it too, with the reader's reason in the log.
        std::string name = mapFileName(level);
        if (!eng::FileUtils::getInstance()->isFileExist(name) || !Factory::getInstance()->addTmx(name)) break;
        ++cached;
    }
    Player::preLoadData();
    Enemy::preLoadData();
    Boss::preLoadData();
    House::preLoadData();
    return cached;
}

Level* Level::create(int levelId) {
    Level* level = new Level();
    // The result of init is not passed on: a level without a map is still returned, with loaded
    // false, and the caller has to check that field.
    level->init(levelId);
    return level;
}

Level::~Level() = default;

// Meant to run once per object: single values are reset here, but the record lists are only
// appended to, so a second run would add to the first. The -1 goals must be set before
// readProperties, which overwrites them only when the map has the property.
bool Level::init(int id) {
    levelId = id;
    MyData::getInstance()->loadDataConversation("meno", "meno", levelId);
    updateLevelType = 0;
    killZombie = -1;
    liveInSecond = -1;
    villagerInfo.reset();
    houseMissionInfo.reset();

    eng::TMXTiledMap* map = Factory::getInstance()->getTmx(mapFileName(levelId));
    if (!map) {
        // A map version that names no file (saved or unlocked data): the level's plain map instead.
        std::string plain = "maps/map" + std::to_string(levelId) + ".tmx";
        map = Factory::getInstance()->getTmx(plain);
        if (map) {
            eng::log("Level %d: map %s missing, using %s", levelId, mapFileName(levelId).c_str(),
                     plain.c_str());
        }
    }
    if (!map) {
        eng::log("Level %d: no map can be loaded", levelId);
        // Called without a map so that the defaults, such as the background and the spawn
        // distance, are set even for a level that failed to load.
        readProperties(nullptr);
        playerStartX = playerStartY = -1;
        loaded = false;
        return false;
    }
    mapSize = map->getMapSize();
    tileSize = map->getTileSize();
    readProperties(map);
    readObjectGroups(map);
    loaded = true;
    return true;
}

void Level::readProperties(eng::TMXTiledMap* map) {
    // Static, so that the values found through props stay valid however the function is used; it
    // stays empty.
    static const eng::ValueMap kNone;
    const eng::ValueMap& props = map ? map->getProperties() : kNone;
    auto text = [&](const std::string& key) -> const eng::Value* { return find(props, key); };

    for (int n = 1; n <= kMaxZombieTypes; ++n) {
        if (const eng::Value* v = text(std::to_string(n))) {
            InfoEnemy* record = convertJsonToInfoEnemy(n, v->asString());
            enemyTypes.pushBack(record);
            // The list holds its own reference, so the one from creation is given back here.
            // Without the release the record would never be freed.
            record->release();
        }
        if (const eng::Value* v = text("kill_zombie_" + std::to_string(n))) {
            killZombieByType[n] = tokenInt(v->asString());
        }
    }
    if (const eng::Value* v = text("kill_zombie")) killZombie = tokenInt(v->asString());
    if (const eng::Value* v = text("live_in_xx_second")) liveInSecond = tokenInt(v->asString());
    if (const eng::Value* v = text("unlockMap")) unlockMaps = convertJsonToInfoUnlockMap(v->asString());

    // Each default is assigned first and replaced only when the property exists. A property that
    // is present but not a number still replaces it, with 0.
    offsetCreateEnemy = 2000;
    if (const eng::Value* v = text("offsetCreateEnemy")) offsetCreateEnemy = tokenFloat(v->asString());
    maxZombieAtTime = 20;
    if (const eng::Value* v = text("max_zombie_at_time")) maxZombieAtTime = tokenInt(v->asString());
    bgName = "cos/bg1.csb";
    if (const eng::Value* v = text("bgname")) bgName = v->asString();
    unlockWeapon = "";
    if (const eng::Value* v = text("unlockWeapon")) unlockWeapon = v->asString();
    mainReward = 0;
    if (const eng::Value* v = text("reward")) mainReward = tokenInt(v->asString());

    struct Named {
        const char* property;
        MissionGoal* goal;
    };
    // Ties each property name to the field it fills. A new mission needs one row here; the loop
    // first resets the goal, so a mission the map doesn't name keeps the default MissionGoal.
    const Named missions[] = {
        {"sub_dont_let_xx_zombie_go_in_house", &dontLetInHouse},
        {"sub_finish_more_than_xx_headth", &finishHealth},
        {"sub_finish_under_xx_time", &finishUnderTime},
        {"sub_go_in_xx_house", &goInHouses},
        {"sub_keep_villager_over_xx_headth", &keepVillagerHealth},
        {"sub_kill_over_xx_zombie", &killOver},
        {"sub_kill_over_xx_zombie_by_melee", &killByMelee},
        {"sub_survive_longer", &surviveLonger},
    };
    for (const Named& mission : missions) {
        *mission.goal = MissionGoal{};
        if (const eng::Value* v = text(mission.property)) *mission.goal = parseGoal(v->asString());
    }
}

void Level::readObjectGroups(eng::TMXTiledMap* map) {
    // A group the map doesn't have is skipped, so its list simply stays empty.
    auto each = [map](const char* group, auto&& read) {
        if (eng::TMXObjectGroup* objects = map->getObjectGroup(group)) {
            for (const eng::Value& object : objects->getObjects()) read(object.asValueMap());
        }
    };
    auto append = [](auto& list, auto* record) {
        list.pushBack(record);
        record->release();
    };
    each("houses", [&](const eng::ValueMap& o) { append(houses, convertJsonToInfoHouse(o)); });
    each("enemies", [&](const eng::ValueMap& o) { append(spawnAreas, convertJsonToTimeCreateEnemy(o)); });
    each("mission", [&](const eng::ValueMap& o) {
        // Objects with other names are ignored. Of several with the same name the last one stays,
        // since each assignment replaces the record before it.
        std::string name = attrText(o, "name");
        if (name == "villager") {
            InfoVillager* record = convertJsonToInfoVillager(o);
            villagerInfo = record;
            record->release();
        } else if (name == "hm") {
            InfoHouseMission* record = convertJsonToInfoHouseMission(o);
            houseMissionInfo = record;
            record->release();
        }
    });
    each("bosses", [&](const eng::ValueMap& o) { append(bossInfos, convertJsonToInfoBoss(o)); });
    each("conversation",
         [&](const eng::ValueMap& o) { append(conversationInfos, convertJsonToInfoConversation(o)); });
    // The value -1 means the map sets no start position. With several objects in "players" the
    // last one counts.
    playerStartX = -1;
    playerStartY = -1;
    each("players", [&](const eng::ValueMap& o) {
        playerStartX = attrFloat(o, "x");
        playerStartY = attrFloat(o, "y");
    });
}

// ---- lookups ----

InfoEnemy* Level::getInfoEnemy(int type) const {
    for (InfoEnemy* record : enemyTypes) {
        if (record->type == type) return record;
    }
    return nullptr;
}

int Level::getNumberPeopleNeedSave() const {
    int count = 0;
    for (InfoHouse* record : houses) {
        // Matches "1, people" too, since the parser took the blanks out of the item.
        if (record->item == "people") ++count;
    }
    return count;
}

// ---- spawner ----

void Level::update() {
    if (!player || !player->node) return;
    // Three calls only count up and the fourth does the work, so passes happen on calls 4, 8, 12
    // and so on.
    if (updateLevelType != 3) {
        ++updateLevelType;
        return;
    }
    updateLevelType = 0;
    float px = player->node->getPositionX();
    for (InfoAreaCreateEnemy* area : spawnAreas) {
        // Tested before the timer, so an area out of range is paused rather than reset. With
        // offsetCreateEnemy 2000 and the player at 400, an area centred on 2500 is 2100 away and
        // waits with its remaining time unchanged.
        if (std::abs(px - area->area.getMidX()) >= offsetCreateEnemy) continue;
        if (area->timer < 0) continue;
        // Time is counted in passes, not in real seconds: a timer of 1 takes about 20 passes, or
        // about 80 calls of update.
        area->timer -= 0.05f;
        if (area->timer > 0) continue;
        // The timer below restarts even when no enemy was added, so an unknown type is looked up
        // again only after the next wait.
        if (InfoEnemy* record = getInfoEnemy(area->zombieType)) {
            if (game) {
                game->addEnemy(record, Kit::randomFloat(area->area.getMinX(), area->area.getMaxX()),
                               area->speedOverride);
            }
        }
        // With a negative interval the timer is not drawn again; once it is below 0, the check
        // above skips the area for the rest of the level.
        if (area->intervalMin >= 0 && area->intervalMax >= 0) {
            area->timer = Kit::randomFloat(area->intervalMin, area->intervalMax);
        }
    }
}
