// The saved-progress store: typed loads and saves over an in-memory map, written to the save file by saveAll.
#include "core/SaveLoadData.h"

#include <algorithm>
#include <exception>
#include <map>
#include <set>
#include <vector>

#include "core/SaveXml.h"
#include "core/TextConvert.h"
#include "engine/io/Log.h"
#include "services/RkUtils.h"

namespace {

using Store = std::map<std::string, std::string>;

// The typed loads and saves work on this map alone, with every value held as text. LoadAll fills
// it from the file and must run before the first load, or stored progress reads as its defaults.
// saveAll compares it with dataSave and hands the differing values, compressed, to SaveXml; until
// then a change lives in memory only.
Store data;        // the live values
// Changed only after a successful write, so a value that did not reach the file still differs and
// is tried again.
Store dataSave;    // what the save file holds, as far as this process knows
// Taken by LoadAll and by saveAll, the latter even when the write then fails.
Store dataSource;  // the snapshot that refreshData returns to
// Keys a data reset could not delete from the file; until they are gone the old progress would come back
// at the next start.
std::set<std::string> pendingDeletions;

// Our own keys begin with a letter so that they are valid element names whatever their parameters, and no
// pattern is a prefix of another, so no two operations can meet on one key.
const char* const kKeyCoin = "pg_coin";
// These texts are the names under which values lie in the save file. Changing one leaves the
// stored value unread, and its load gives the default.
const char* const kKeyMoney = "pg_money";
const char* const kKeyBullet = "pg_bullet";
const char* const kKeyCurrentLevel = "pg_level_current";
const char* const kKeyCurrentShop = "pg_shop_tab";
// A trailing underscore marks a prefix that keyOf completes with a parameter: "a1" gives
// "pg_weapon_level_a1".
const char* const kKeyWeaponLevel = "pg_weapon_level_";
const char* const kKeyCharacterLevel = "pg_character_level_";
const char* const kKeyTotalStar = "me_thang_nao_hack_map_tao_jjjjsjj";
const char* const kKeyAchievementProgress = "pg_achievement_progress_";
const char* const kKeyTodayTask = "pg_today_task_progress";
const char* const kKeyLevelStars = "pg_stars_";
const char* const kKeyTotalScore = "ttttttttttttttttttttttttttt";
const char* const kKeyDeaths = "pg_hero_deaths";
const char* const kKeyKills = "pg_zombies_killed";
const char* const kKeyItem = "pg_item_";
const char* const kKeyLevelsComplete = "pg_levels_complete";
const char* const kKeyAchievementClaimed = "pg_achievement_claimed_";
const char* const kKeyTodayTaskDone = "pg_today_task_done_";
const char* const kKeyNewLevelComplete = "pg_new_level_complete";
const char* const kKeyItemTaken = "pg_taken_";
const char* const kKeyMapDone = "pg_map_done_";
const char* const kKeyWeaponForSale = "pg_weapon_for_sale_";
const char* const kKeyWeaponOwned = "pg_weapon_owned_";
const char* const kKeyFirstRunSeeded = "pg_first_run_seeded";
const char* const kKeyReward = "pg_reward_";
const char* const kKeyWeaponSlots = "con_me_thang_nao_hack_game_tao_";
const char* const kKeyBoostSlots = "con_me_thang_nao_hack_game_tao_100";
const char* const kKeyMapVersion = "pg_map_version_";

// Applied when the count is read, not when it is saved.
const int kMinimumBullets = 200;

std::string keyOf(const char* prefix, const std::string& parameter) {
    return prefix + parameter;
}
std::string keyOf(const char* prefix, int parameter) {
    return prefix + intToStr(parameter);
}

// The default answers only for a missing key; a stored 0 or false wins over it. Its type also
// picks the conversion, so it must match the type the key was saved with. With "120" stored, a
// default of 0 gives the integer 120.
template <class T>
T load(const std::string& key, T defaultValue) {
    auto it = data.find(key);
    return it == data.end() ? defaultValue : strTo<T>(it->second);
}

template <class T>
void save(const std::string& key, T value) {
    data[key] = toStr(value);
}

// A missing key counts as 0: adding 5 stores 5, then adding -2 stores 3. The result has no lower
// limit, so a caller that subtracts must check the amount first.
void add(const std::string& key, int delta) {
    save(key, load(key, 0) + delta);
}

// Compresses each changed value; a value that fails to compress is left out and listed in unsaved.
SaveXml::Entries compressChanges(std::vector<std::string>& unsaved) {
    SaveXml::Entries entries;
    for (const auto& entry : data) {
        auto saved = dataSave.find(entry.first);
        // Either branch yields a temporary string, which the reference keeps alive for the rest of
        // this pass. A key the file does not hold counts as empty text, so a new key with an empty
        // value is not written.
        const std::string& onDisk = saved == dataSave.end() ? std::string() : saved->second;
        if (onDisk == entry.second) continue;
        // The try block sits inside the loop so that one failing value does not hold back the
        // others.
        try {
            entries.emplace_back(entry.first, RkUtils::getInstance()->compress(entry.second));
        } catch (const std::exception& error) {
            eng::log("saved progress: %s not saved: %s", entry.first.c_str(), error.what());
            unsaved.push_back(entry.first);
        }
    }
    return entries;
}

// After a successful write dataSave mirrors the live values, except for keys that did not reach the disk.
void markWritten(const std::vector<std::string>& unsaved) {
    Store before;
    // The swap keeps the old file contents at hand before dataSave is overwritten with the live
    // values.
    before.swap(dataSave);
    dataSave = data;
    for (const std::string& key : unsaved) {
        auto old = before.find(key);
        if (old == before.end()) {
            // The file never held this key, so it must be missing here too; otherwise the next
            // save would take it as already written.
            dataSave.erase(key);
        } else {
            // With "10" in the file and a live "15" that failed, "10" is put back, so the next
            // save sees the difference and tries again.
            dataSave[key] = old->second;
        }
    }
}

// Deletes the keys a failed reset left in the file; false while they are still there.
bool finishPendingDeletions(SaveXml* file) {
    if (pendingDeletions.empty()) return true;
    std::vector<std::string> keys(pendingDeletions.begin(), pendingDeletions.end());
    // On failure the whole list is kept for the next attempt. The file pointer may be null only
    // when no deletions are pending.
    if (!file->deleteValuesForKeys(keys)) return false;
    pendingDeletions.clear();
    return true;
}

}  // namespace

int SaveLoadData::loadTotalCoin(int defaultValue) {
    return load(kKeyCoin, defaultValue);
}
// Takes the new total, not a change; the saves with a delta parameter add to the stored value
// instead.
void SaveLoadData::saveTotalCoin(int value) {
    save(kKeyCoin, value);
}
int SaveLoadData::loadTotalMoney(int defaultValue) {
    return load(kKeyMoney, defaultValue);
}
void SaveLoadData::saveTotalMoney(int value) {
    save(kKeyMoney, value);
}

// A stored 50 reads as 200 and a stored 350 as 350; a default below 200 is raised as well.
int SaveLoadData::loadNumberBullet(int defaultValue) {
    return std::max(kMinimumBullets, load(kKeyBullet, defaultValue));
}
void SaveLoadData::saveNumberBullet(int value) {
    save(kKeyBullet, value);
}

int SaveLoadData::loadcurrentLevel(int defaultValue) {
    return load(kKeyCurrentLevel, defaultValue);
}
void SaveLoadData::savecurrentLevel(int value) {
    save(kKeyCurrentLevel, value);
}
int SaveLoadData::loadCurrentShop(int defaultValue) {
    return load(kKeyCurrentShop, defaultValue);
}
void SaveLoadData::saveCurrentShop(int value) {
    save(kKeyCurrentShop, value);
}

int SaveLoadData::loadLevelUpgradeWeapon(const std::string& weaponKey, int defaultValue) {
    return load(keyOf(kKeyWeaponLevel, weaponKey), defaultValue);
}
void SaveLoadData::saveLevelUpgradeWeapon(const std::string& weaponKey, int value) {
    save(keyOf(kKeyWeaponLevel, weaponKey), value);
}
int SaveLoadData::loadLevelUpgradeCharacter(const std::string& statKey, int defaultValue) {
    return load(keyOf(kKeyCharacterLevel, statKey), defaultValue);
}
void SaveLoadData::saveLevelUpgradeCharacter(const std::string& statKey, int value) {
    save(keyOf(kKeyCharacterLevel, statKey), value);
}

int SaveLoadData::loadTotalStar(int defaultValue) {
    return load(kKeyTotalStar, defaultValue);
}
void SaveLoadData::saveTotalStar(int value) {
    save(kKeyTotalStar, value);
}
// The key is used as given, without a prefix, so a caller must choose one that meets none of the
// keys above.
int SaveLoadData::loadInteger(const std::string& key, int defaultValue) {
    return load(key, defaultValue);
}
void SaveLoadData::saveInteger(const std::string& key, int value) {
    save(key, value);
}

int SaveLoadData::loadAchievementCollect(int achievementId, int defaultValue) {
    return load(keyOf(kKeyAchievementProgress, achievementId), defaultValue);
}
// Takes the progress gained since the last call, not the new sum.
void SaveLoadData::saveAchievementCollect(int achievementId, int delta) {
    add(keyOf(kKeyAchievementProgress, achievementId), delta);
}
int SaveLoadData::loadTodayTask(int defaultValue) {
    return load(kKeyTodayTask, defaultValue);
}
void SaveLoadData::saveTodayTask(int delta) {
    add(kKeyTodayTask, delta);
}

int SaveLoadData::loadStarWithLevelMap(const std::string& levelVersion, int defaultValue) {
    return load(keyOf(kKeyLevelStars, levelVersion), defaultValue);
}
// The delta goes into both the level's stars and the total, which keeps the two in step. A level
// going from 1 star to 3 must pass 2; passing 3 would count the first star twice.
void SaveLoadData::saveStarWithLevelMap(const std::string& levelVersion, int delta) {
    add(keyOf(kKeyLevelStars, levelVersion), delta);
    saveTotalStar(loadTotalStar(0) + delta);
}

// The parameter is ignored: a missing score reads as 0 whatever the caller passes.
int SaveLoadData::loadTotalScore(int) {
    return loadInteger(kKeyTotalScore, 0);
}
void SaveLoadData::saveTotalScore(int delta) {
    saveInteger(kKeyTotalScore, loadInteger(kKeyTotalScore, 0) + delta);
}
int SaveLoadData::loadTotalPlayerDead(int defaultValue) {
    return load(kKeyDeaths, defaultValue);
}
void SaveLoadData::saveTotalPlayerDead(int delta) {
    add(kKeyDeaths, delta);
}
int SaveLoadData::loadTotalEnemyKilled(int defaultValue) {
    return load(kKeyKills, defaultValue);
}
void SaveLoadData::saveTotalEnemyKilled(int delta) {
    add(kKeyKills, delta);
}
int SaveLoadData::loadItem(const std::string& itemKey, int defaultValue) {
    return load(keyOf(kKeyItem, itemKey), defaultValue);
}
// A positive delta adds items and a negative one uses them up.
void SaveLoadData::saveItem(const std::string& itemKey, int delta) {
    add(keyOf(kKeyItem, itemKey), delta);
}

int SaveLoadData::loadTotalLevelComplete(int defaultValue) {
    return load(kKeyLevelsComplete, defaultValue);
}
// Keeps the highest level reached. With 5 stored, 4 or 5 changes nothing, while 7 stores 7 and
// raises the new-level flag. Replaying an old level therefore neither lowers the progress nor
// raises the flag again.
void SaveLoadData::saveTotalLevelComplete(int level) {
    if (level <= load(kKeyLevelsComplete, 0)) return;
    save(kKeyLevelsComplete, level);
    saveNewLevelComplete(true);
}

bool SaveLoadData::isAchievementComplete(int achievementId, bool defaultValue) {
    return load(keyOf(kKeyAchievementClaimed, achievementId), defaultValue);
}
void SaveLoadData::saveAchievementComplete(int achievementId, bool value) {
    save(keyOf(kKeyAchievementClaimed, achievementId), value);
}
bool SaveLoadData::isTodayTaskComplete(const std::string& taskKey, bool defaultValue) {
    return load(keyOf(kKeyTodayTaskDone, taskKey), defaultValue);
}
void SaveLoadData::saveTodayTaskComplete(const std::string& taskKey, bool value) {
    save(keyOf(kKeyTodayTaskDone, taskKey), value);
}
bool SaveLoadData::isNewLevelComplete(bool defaultValue) {
    return load(kKeyNewLevelComplete, defaultValue);
}
// Set to true by saveTotalLevelComplete; it stays so until a caller saves false.
void SaveLoadData::saveNewLevelComplete(bool value) {
    save(kKeyNewLevelComplete, value);
}
bool SaveLoadData::isEatItem(const std::string& itemText, bool defaultValue) {
    return load(keyOf(kKeyItemTaken, itemText), defaultValue);
}
void SaveLoadData::saveEatItem(const std::string& itemText, bool value) {
    save(keyOf(kKeyItemTaken, itemText), value);
}
bool SaveLoadData::isMapUnlock(const std::string& mapVersion, bool defaultValue) {
    return load(keyOf(kKeyMapDone, mapVersion), defaultValue);
}
void SaveLoadData::saveMapUnlock(const std::string& mapVersion, bool value) {
    save(keyOf(kKeyMapDone, mapVersion), value);
}
bool SaveLoadData::canBuyWeapon(const std::string& weaponKey, bool defaultValue) {
    return load(keyOf(kKeyWeaponForSale, weaponKey), defaultValue);
}
void SaveLoadData::saveCanBuyWeapon(const std::string& weaponKey, bool value) {
    save(keyOf(kKeyWeaponForSale, weaponKey), value);
}
bool SaveLoadData::isBuyWeapon(const std::string& weaponKey, bool defaultValue) {
    return load(keyOf(kKeyWeaponOwned, weaponKey), defaultValue);
}
void SaveLoadData::saveBuyWeapon(const std::string& weaponKey, bool value) {
    save(keyOf(kKeyWeaponOwned, weaponKey), value);
}
bool SaveLoadData::isSaveDataNewGame(bool defaultValue) {
    return load(kKeyFirstRunSeeded, defaultValue);
}
void SaveLoadData::saveDataNewGame(bool value) {
    save(kKeyFirstRunSeeded, value);
}
// Both parts go into the key: map "1_2" with reward "coin" reads "pg_reward_1_2_coin".
bool SaveLoadData::isReward(const std::string& mapVersion, const std::string& rewardKey, bool defaultValue) {
    return load(keyOf(kKeyReward, mapVersion + "_" + rewardKey), defaultValue);
}
void SaveLoadData::saveReward(const std::string& mapVersion, const std::string& rewardKey, bool value) {
    save(keyOf(kKeyReward, mapVersion + "_" + rewardKey), value);
}
bool SaveLoadData::loadBool(const std::string& key, bool defaultValue) {
    return load(key, defaultValue);
}
void SaveLoadData::saveBool(const std::string& key, bool value) {
    save(key, value);
}

std::string SaveLoadData::loadWeaponSelected(int slot, const std::string& defaultValue) {
    return load(keyOf(kKeyWeaponSlots, slot), defaultValue);
}
// Replaces the slot's whole list, so a caller that changes one entry must pass the others along.
void SaveLoadData::saveWeaponSelect(int slot, const std::string& slotList) {
    save(keyOf(kKeyWeaponSlots, slot), slotList);
}
std::string SaveLoadData::loadBoostSelected(const std::string& defaultValue) {
    return load(kKeyBoostSlots, defaultValue);
}
void SaveLoadData::saveBoostSelect(const std::string& slotList) {
    save(kKeyBoostSlots, slotList);
}

// A map version becomes part of file names, as in MyData::loadDataConversation, so stored text
// with other characters is turned down here: "1_2" passes, "1/2" gives the default. The default
// itself is returned unchecked.
std::string SaveLoadData::loadMapVersion(int level, const std::string& defaultValue) {
    std::string version = load(keyOf(kKeyMapVersion, level), defaultValue);
    return isMapVersionText(version) ? version : defaultValue;
}
// Stores any text; the check is made when it is loaded.
void SaveLoadData::saveMapVersion(int level, const std::string& mapVersion) {
    save(keyOf(kKeyMapVersion, level), mapVersion);
}

float SaveLoadData::loadFloat(const std::string& key, float defaultValue) {
    return load(key, defaultValue);
}
void SaveLoadData::saveFloat(const std::string& key, float value) {
    save(key, value);
}

void SaveLoadData::LoadAll() {
    // Called for its effect: the first call makes the instance.
    SaveXml::getInstance();
    // Made here in every run, not only by the process's first load: making it reseeds rand(), so a run
    // after a process reset goes as the first one did.
    RkUtils* utils = RkUtils::getInstance();
    // The compressed form of the empty text: the only stored text that may rightly decompress to nothing.
    static const std::string storedEmpty = utils->compress("");
    for (const auto& entry : SaveXml::LoadAll()) {
        std::string value = utils->deCompress(entry.second);
        // Empty values are not entered, so a text that was saved as empty reads as its default
        // after the next start.
        if (!value.empty()) {
            dataSource[entry.first] = value;
        } else if (!entry.second.empty() && entry.second != storedEmpty) {
            // Still read as missing, as before, but a damaged value no longer vanishes without a word.
            eng::log("SaveLoadData: the stored value of \"%s\" is damaged; it reads as missing",
                     entry.first.c_str());
        }
    }
    // All three maps start out equal, so a save straight after loading finds nothing to write.
    data = dataSource;
    dataSave = dataSource;
}

// Collects the changes, finishes an earlier reset, writes, and only then updates dataSave. Each
// early return leaves dataSave as it was, so the same values are picked up by the next call.
void SaveLoadData::saveAll() {
    std::vector<std::string> unsaved;
    SaveXml::Entries entries = compressChanges(unsaved);
    SaveXml* file = SaveXml::getInstance();
    // Set before anything can fail, so refreshData never takes back values from before this save,
    // even if they did not reach the file.
    dataSource = data;
    if (!file) return;
    // Written before the reset's deletions, a new value would be deleted by them.
    if (!finishPendingDeletions(file)) {
        eng::log("saved progress: the reset could not be written; nothing is saved until it is");
        return;
    }
    // Keys before this index failed to compress and have been logged already; those the file
    // refuses are appended behind them and logged below.
    size_t uncompressed = unsaved.size();
    if (!file->setStringsForKeys(entries, &unsaved)) {
        eng::log("saved progress: the save file could not be written; %zu values wait for the next save",
                 entries.size());
        return;
    }
    for (size_t i = uncompressed; i < unsaved.size(); ++i) {
        log_once("saved progress: the key \"%s\" cannot be stored", unsaved[i].c_str());
    }
    markWritten(unsaved);
}

// Drops the changes made since LoadAll or the last saveAll: with 100 coins at that save and 130
// now, 100 are left. The file is not touched.
void SaveLoadData::refreshData() {
    data = dataSource;
}

void SaveLoadData::resetAllSource() {
    // Must come before data is cleared below, as the keys are taken from it. Keys left by an
    // earlier failed reset stay in the set.
    for (const auto& entry : data) pendingDeletions.insert(entry.first);
    // Without an instance there is no file, so nothing is left to delete.
    SaveXml* file = SaveXml::getInstance();
    if (!file) {
        pendingDeletions.clear();
    } else if (!finishPendingDeletions(file)) {
        eng::log("saved progress: the reset could not be written; it is tried again by the next save");
    }
    // Emptied even when the deletion failed. A value set after the reset then counts as changed
    // although the file may still hold the same text, and is written again once the old key is
    // deleted.
    dataSave.clear();
    dataSource.clear();
    data.clear();
}

// Uses the same test as compressChanges, so a missing key and an empty text count as equal, and a
// key in neither map is not unsaved.
bool SaveLoadData::isUnsaved(const std::string& key) {
    auto live = data.find(key);
    auto saved = dataSave.find(key);
    std::string liveText = live == data.end() ? std::string() : live->second;
    std::string savedText = saved == dataSave.end() ? std::string() : saved->second;
    return liveText != savedText;
}

bool SaveLoadData::isMapVersionText(const std::string& version) {
    // Needs its own test because all_of is true for an empty range.
    if (version.empty()) return false;
    return std::all_of(version.begin(), version.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Clears memory only: unsaved values are lost and the file stays as it is. Deletions still pending
// are forgotten too, so keys that a failed reset left in the file load again with the next
// LoadAll.
void SaveLoadData::reset() {
    pendingDeletions.clear();
    data.clear();
    dataSave.clear();
    dataSource.clear();
}
