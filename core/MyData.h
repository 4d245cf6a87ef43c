// The static data tables read from the game's JSON files, held for the whole process.
#pragma once

#include <map>
#include <string>

#include "core/DataAchievement.h"
#include "core/DataBoots.h"
#include "core/DataCharacterUpgrade.h"
#include "core/DataCoinDefault.h"
#include "core/DataConversationDefault.h"
#include "core/DataPlayerDefault.h"
#include "core/DataRecommend.h"
#include "core/DataTodayTask.h"
#include "core/DataWeaponDefault.h"
#include "core/DataWeaponUpgrade.h"
#include "engine/base/Ref.h"
#include "engine/base/RefContainers.h"

// Each loader fills its table from its file unless the table already holds something; a missing, empty
// or malformed file leaves the table empty (and the next call tries again). Members of another JSON kind
// than their field expects read as missing. Lists keep the file's order; getters return the first record
// whose key matches, or null.
class MyData : public eng::Ref {
public:
    static MyData* getInstance();
    // Drops the instance with every table; the next getInstance starts empty, as a new process would.
    static void destroyInstance();

    eng::Vector<DataWeaponDefault*> weaponDefaults;
    eng::Vector<DataPlayerDefault*> playerDefaults;
    eng::Vector<DataConversationDefault*> conversations;
    eng::Vector<DataCoinDefault*> coinDefaults;
    eng::Vector<DataWeaponUpgrade*> weaponUpgrades;
    eng::Vector<DataCharacterUpgrade*> characterUpgrades;
    eng::Vector<DataBoots*> boots;
    eng::Vector<DataTodayTask*> todayTasks;
    eng::Vector<DataAchievement*> achievements;
    std::map<int, int> unlockCity;                   // city -> stars required
    std::map<std::string, std::string> story;        // map version -> story designer file
    std::map<std::string, std::string> gift;         // gift key -> image
    std::map<std::string, std::string> missionName;  // map version -> mission name
    std::map<std::string, eng::Vector<DataRecommend*>> recommend;
    std::map<std::string, std::string> textDefine;  // placeholder name -> text

    // The thirteen tables of the boot, in the boot's order (the character upgrades are loaded on demand).
    void load();

    void loadDataWeaponDefault();
    void loadDataWeaponUpgrade();
    void loadDataPlayerDefault();
    void loadRecommend();
    void loadDataTextDefineDefault();
    void loadDataBoots();
    void loadDataTodayTask();
    void loadDataCoinDefault();
    void loadDataAchievement();
    void loadDataUnlockCity();
    void loadDataStory();
    void loadDataMissionName();
    void loadDataGift();
    void loadDataCharacterUpgrade();
    // Replaces the conversation records by those of "<folder>/<prefix><map version of level>.json".
    void loadDataConversation(const std::string& folder, const std::string& prefix, int level);

    DataWeaponDefault* getDataWeaponDefault(const std::string& key) const;
    DataPlayerDefault* getDataPlayerDefault(const std::string& key) const;
    DataWeaponUpgrade* getDataWeaponUpgrade(const std::string& key) const;
    DataCharacterUpgrade* getDataCharactreUpgrade(const std::string& key) const;
    DataBoots* getDataBoost(const std::string& key) const;
    DataCoinDefault* getDataCoinDefault(const std::string& key) const;
    DataConversationDefault* getDataConversationDefault(const std::string& key) const;

    // A conversation text with its "[name]" placeholders replaced from textDefine (undefined: the bare name).
    std::string resolveText(const std::string& text) const;

private:
    MyData() = default;
    static MyData* ms_instance;
};
