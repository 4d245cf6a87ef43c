// The saved-progress store: typed loads and saves over an in-memory map, written to the save file by saveAll.
#pragma once

#include <string>

// Every value lives in memory as text under a text key; loads return the caller's default for an absent
// key, saves change memory only. saveAll writes the values that changed since the last load or save,
// each compressed, in one atomic rewrite of the save file. Main thread only.
class SaveLoadData {
public:
    // Replacing integers.
    static int loadTotalCoin(int defaultValue = 0);
    static void saveTotalCoin(int value);
    static int loadTotalMoney(int defaultValue = 0);
    static void saveTotalMoney(int value);
    // Never reads below 200.
    static int loadNumberBullet(int defaultValue = 0);
    static void saveNumberBullet(int value);
    static int loadcurrentLevel(int defaultValue = 0);
    static void savecurrentLevel(int value);
    // 1 coins, 2 weapons, 3 character, 4 boots.
    static int loadCurrentShop(int defaultValue = 0);
    static void saveCurrentShop(int value);
    static int loadLevelUpgradeWeapon(const std::string& weaponKey, int defaultValue = 0);
    static void saveLevelUpgradeWeapon(const std::string& weaponKey, int value);
    // statKey: "hp", "damge" or "speed".
    static int loadLevelUpgradeCharacter(const std::string& statKey, int defaultValue = 0);
    static void saveLevelUpgradeCharacter(const std::string& statKey, int value);
    static int loadTotalStar(int defaultValue = 0);
    static void saveTotalStar(int value);
    static int loadInteger(const std::string& key, int defaultValue = 0);
    static void saveInteger(const std::string& key, int value);

    // Integers whose save adds the delta (an absent key counts as 0).
    static int loadAchievementCollect(int achievementId, int defaultValue = 0);
    static void saveAchievementCollect(int achievementId, int delta);
    static int loadTodayTask(int defaultValue = 0);
    static void saveTodayTask(int delta);
    static int loadStarWithLevelMap(const std::string& levelVersion, int defaultValue = 0);
    // Also adds the delta to the total stars.
    static void saveStarWithLevelMap(const std::string& levelVersion, int delta);
    // The argument is ignored: the default is always 0.
    static int loadTotalScore(int ignored = 0);
    static void saveTotalScore(int delta);
    static int loadTotalPlayerDead(int defaultValue = 0);
    static void saveTotalPlayerDead(int delta);
    static int loadTotalEnemyKilled(int defaultValue = 0);
    static void saveTotalEnemyKilled(int delta);
    static int loadItem(const std::string& itemKey, int defaultValue = 0);
    static void saveItem(const std::string& itemKey, int delta);

    // Highest completed level; the save only raises it, and then sets the new-level-complete flag.
    static int loadTotalLevelComplete(int defaultValue = 0);
    static void saveTotalLevelComplete(int level);

    // Flags.
    static bool isAchievementComplete(int achievementId, bool defaultValue = false);
    static void saveAchievementComplete(int achievementId, bool value);
    static bool isTodayTaskComplete(const std::string& taskKey, bool defaultValue = false);
    static void saveTodayTaskComplete(const std::string& taskKey, bool value);
    static bool isNewLevelComplete(bool defaultValue = false);
    static void saveNewLevelComplete(bool value);
    static bool isEatItem(const std::string& itemText, bool defaultValue = false);
    static void saveEatItem(const std::string& itemText, bool value);
    static bool isMapUnlock(const std::string& mapVersion, bool defaultValue = false);
    static void saveMapUnlock(const std::string& mapVersion, bool value);
    static bool canBuyWeapon(const std::string& weaponKey, bool defaultValue = false);
    static void saveCanBuyWeapon(const std::string& weaponKey, bool value);
    static bool isBuyWeapon(const std::string& weaponKey, bool defaultValue = false);
    static void saveBuyWeapon(const std::string& weaponKey, bool value);
    static bool isSaveDataNewGame(bool defaultValue = false);
    static void saveDataNewGame(bool value);
    static bool isReward(const std::string& mapVersion, const std::string& rewardKey,
                         bool defaultValue = false);
    static void saveReward(const std::string& mapVersion, const std::string& rewardKey, bool value);
    static bool loadBool(const std::string& key, bool defaultValue = false);
    static void saveBool(const std::string& key, bool value);

    // Texts. Slot 1 holds the guns' slot list, slot 2 the melee weapons'.
    static std::string loadWeaponSelected(int slot, const std::string& defaultValue = "");
    static void saveWeaponSelect(int slot, const std::string& slotList);
    static std::string loadBoostSelected(const std::string& defaultValue = "");
    static void saveBoostSelect(const std::string& slotList);
    // A stored version that is not made of letters, digits and '_' reads as the default: versions become
    // parts of file paths and save keys.
    static std::string loadMapVersion(int level, const std::string& defaultValue);
    static void saveMapVersion(int level, const std::string& mapVersion);

    static float loadFloat(const std::string& key, float defaultValue = 0);
    static void saveFloat(const std::string& key, float value);

    // Whole store.
    static void LoadAll();
    // Writes the changed values; a value counts as saved only once it is on disk, so a failed save is
    // tried again by the next call.
    static void saveAll();
    // Drops the changes made since the last load or save.
    static void refreshData();
    // Deletes the known keys from the save file and empties the store. Keys whose deletion failed are
    // deleted by the next saveAll before it writes anything, so the wiped progress cannot come back.
    static void resetAllSource();

    // Whether the value under the key differs from what the save file holds (not yet saved).
    static bool isUnsaved(const std::string& key);
    static bool isMapVersionText(const std::string& version);
    // Empties the three maps without touching the file, as a new process would start.
    static void reset();
};
