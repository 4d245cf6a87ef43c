// One battle's level model read from its tiled map, its plain records, and the timed spawner.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefContainers.h"
#include "engine/base/Types.h"
#include "engine/base/Value.h"

namespace eng {
class TMXTiledMap;
}  // namespace eng

class MainGame;
class Player;

// The spawner's call counter: the body of Level::update runs on every fourth call. Reset by Level::init.
extern int updateLevelType;

// One optional mission: its target and its coin reward; (0, 0) when the level has none.
struct MissionGoal {
    int target = 0;
    int reward = 0;
};

// A zombie type of the level (map property "1" ... "49").
class InfoEnemy : public eng::Ref {
public:
    static InfoEnemy* create() { return new InfoEnemy(); }
    int type = 0;
    float damageMin = 0;
    float damageMax = 0;
    float speed = 0;  // distance per frame
    float hp = 0;
    int coin = 0;
};

// A spawn area (group "enemies").
class InfoAreaCreateEnemy : public eng::Ref {
public:
    static InfoAreaCreateEnemy* create() { return new InfoAreaCreateEnemy(); }
    int zombieType = 0;
    float intervalMin = 0;
    float intervalMax = 0;
    float timer = 0;
    eng::Rect area;
    float speedOverride = 0;
};

// A house (group "houses").
class InfoHouse : public eng::Ref {
public:
    static InfoHouse* create() { return new InfoHouse(); }
    int houseKind = 0;
    float x = 0;
    float y = 0;
    std::string item;
    bool kept = false;
    bool goal = false;
    std::vector<std::string> conversationKeys;
    std::vector<float> values;
};

// The escorted villager (group "mission", name "villager").
class InfoVillager : public eng::Ref {
public:
    static InfoVillager* create() { return new InfoVillager(); }
    float speed = 0;
    std::vector<float> durations;
    float x = 0;
    float y = 0;
    int hp = 0;
};

// The house to defend (group "mission", name "hm").
class InfoHouseMission : public eng::Ref {
public:
    static InfoHouseMission* create() { return new InfoHouseMission(); }
    float x = 0;
    float y = 0;
    int allowed = 0;
};

// A boss (group "bosses").
class InfoBoss : public eng::Ref {
public:
    static InfoBoss* create() { return new InfoBoss(); }
    int bossType = 0;
    float x = 0;
    float y = 0;
    float damageMin = 0;
    float damageMax = 0;
    float speed = 0;
    float hp = 0;
    int coin = 0;
    float skillCooldown = 0;
    float skillValue = 0;
};

// A conversation trigger (group "conversation").
class InfoConversation : public eng::Ref {
public:
    static InfoConversation* create() { return new InfoConversation(); }
    int id = 0;
    std::vector<std::string> keys;
    float x = 0;
    float y = 0;
};

// Created by `create`, which hands the caller the first reference (not autoreleased). The battle controller
// takes that reference over; a screen that drops a level without a battle releases it itself.
class Level : public eng::Ref {
public:
    // The boot's load of every level map into the map cache (1, 2, ... up to the first that cannot be
    // loaded), then the actors' preloads. Returns the number of maps cached.
    static int loadMap();
    // The map file of a level under its current map version: "maps/map%s.tmx".
    static std::string mapFileName(int levelId);

    // A level with every field at its start value, then init(levelId). Never null.
    static Level* create(int levelId);
    // Reads the level; false when its map cannot be loaded under the current version nor under the plain
    // level number (the level then stays empty: no houses, no spawns, a zero-length street).
    bool init(int levelId);
    // True when init found a map.
    bool isLoaded() const { return loaded; }

    // The spawner, called once per played frame by the battle controller.
    void update();

    // The first zombie-type record of the type; none when there is none.
    InfoEnemy* getInfoEnemy(int type) const;
    // The number of house records whose item is exactly "people".
    int getNumberPeopleNeedSave() const;

    // Parsers (each builds one record; the caller receives the first reference).
    static InfoEnemy* convertJsonToInfoEnemy(int type, const std::string& text);
    static std::vector<std::pair<int, std::string>> convertJsonToInfoUnlockMap(const std::string& text);
    static InfoHouse* convertJsonToInfoHouse(const eng::ValueMap& object);
    static InfoAreaCreateEnemy* convertJsonToTimeCreateEnemy(const eng::ValueMap& object);
    static InfoVillager* convertJsonToInfoVillager(const eng::ValueMap& object);
    static InfoHouseMission* convertJsonToInfoHouseMission(const eng::ValueMap& object);
    static InfoBoss* convertJsonToInfoBoss(const eng::ValueMap& object);
    static InfoConversation* convertJsonToInfoConversation(const eng::ValueMap& object);
    static std::pair<int, int> convertStringToPairIntInt(const std::string& text);

    // Comma-list tokens: runs of commas are one separator, no token is empty.
    static std::vector<std::string> splitTokens(const std::string& text);
    // Decimal conversions of one token: leading blanks skipped, reading stops at the first character that
    // cannot continue the number; a token that does not begin with a number reads 0.
    static int tokenInt(const std::string& token);
    static float tokenFloat(const std::string& token);
    // A text token without any space character.
    static std::string tokenText(const std::string& token);

    ~Level() override;

    // The hero's start, the mission goals and reward, the map's look and size, the records of houses,
    // zombies, spawn areas, bosses, conversations, villager and mission house, the maps and weapon the
    // level unlocks, and the battle's kill counts and spawn limits.
    float playerStartX = -1;
    float playerStartY = -1;
    MissionGoal dontLetInHouse;      // "s"
    MissionGoal finishHealth;        // "d"
    MissionGoal finishUnderTime;     // "f"
    MissionGoal goInHouses;          // "g"
    MissionGoal keepVillagerHealth;  // "h"
    MissionGoal killOver;            // "j"
    MissionGoal killByMelee;         // "k"
    MissionGoal surviveLonger;       // "l"
    int mainReward = 0;
    std::string bgName;
    int levelId = 0;
    eng::Size mapSize;
    eng::Size tileSize;
    eng::Vector<InfoHouse*> houses;
    eng::Vector<InfoEnemy*> enemyTypes;
    eng::Vector<InfoAreaCreateEnemy*> spawnAreas;
    eng::Vector<InfoBoss*> bossInfos;
    eng::Vector<InfoConversation*> conversationInfos;
    std::vector<std::pair<int, std::string>> unlockMaps;
    eng::RefPtr<InfoVillager> villagerInfo;
    eng::RefPtr<InfoHouseMission> houseMissionInfo;
    MainGame* game = nullptr;  // not owned: the controller owns the level
    Player* player = nullptr;  // not owned
    int killZombie = 0;
    std::map<int, int> killZombieByType;
    int liveInSecond = 0;
    float offsetCreateEnemy = 0;
    int maxZombieAtTime = 0;
    std::string unlockWeapon;

    // The street's length in pixels: map width in tiles times tile width.
    float streetLength() const { return mapSize.width * tileSize.width; }

private:
    Level() = default;
    void readProperties(eng::TMXTiledMap* map);
    void readObjectGroups(eng::TMXTiledMap* map);
    bool loaded = false;
};
