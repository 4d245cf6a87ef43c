// The saved-progress store: typed rules, whole-store operations, two processes on one folder, and faults.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "core/SaveLoadData.h"
#include "core/SaveXml.h"
#include "core/core_fixture.h"
#include "engine/io/Log.h"
#include "services/RkUtils.h"

namespace {

// Exercises SaveLoadData, which keeps values in memory until saveAll() hands the changed ones to
// SaveXml, where they land compressed in one XML file. A test that wants to know what survives
// calls reset() and LoadAll(), or runs a forked child, to drop the memory and read the disk. The
// first tests fix the rules of the typed getters and setters; the later ones break the folder, the
// file or the process and check that the old file stays whole and pending values are written
// later. Static state is shared, so the base fixture points the store at a new folder per test.
class SaveLoadDataTest : public coretest::SaveFolderTest {
protected:
    // Reads the file past the in-memory store, so tests see what was really written; the values
    // come back still compressed.
    std::map<std::string, std::string> fileEntries() const { return SaveXml::LoadAll(); }
};

// With nothing stored, most getters return the caller's default. Two do not: the bullet stock
// gives at least 200, and the total score gives 0 whatever default is passed.
TEST_F(SaveLoadDataTest, EmptyStoreGivesDefaults) {
    SaveLoadData::LoadAll();
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 0);
    EXPECT_EQ(SaveLoadData::loadTotalCoin(7), 7);
    EXPECT_EQ(SaveLoadData::loadNumberBullet(0), 200);
    EXPECT_EQ(SaveLoadData::loadMapVersion(3, "3"), "3");
    EXPECT_EQ(SaveLoadData::loadWeaponSelected(1, ""), "");
    EXPECT_FALSE(SaveLoadData::isBuyWeapon("colt", false));
    EXPECT_TRUE(SaveLoadData::isBuyWeapon("colt", true));
    EXPECT_EQ(SaveLoadData::loadTotalScore(99), 0);
}

// The floor is applied when reading, not when saving: 150 is stored as 150 but read as 200.
TEST_F(SaveLoadDataTest, BulletStockNeverReadsBelowTwoHundred) {
    const std::pair<int, int> cases[] = {{150, 200}, {200, 200}, {201, 201}, {250, 250}, {-5, 200}};
    for (const auto& c : cases) {
        SaveLoadData::saveNumberBullet(c.first);
        EXPECT_EQ(SaveLoadData::loadNumberBullet(0), c.second) << c.first;
    }
}

// The level only moves up, and a real rise also sets the new-level flag. Saving 5 or 7 over 7
// changes neither; saving 8 changes both.
TEST_F(SaveLoadDataTest, LevelCompleteOnlyRisesAndThenFlagsTheNewLevel) {
    SaveLoadData::saveTotalLevelComplete(7);
    // Clears the flag after the first save, so that the checks below show only what the later
    // saves do.
    SaveLoadData::saveNewLevelComplete(false);
    SaveLoadData::saveTotalLevelComplete(5);
    EXPECT_EQ(SaveLoadData::loadTotalLevelComplete(0), 7);
    EXPECT_FALSE(SaveLoadData::isNewLevelComplete(false));
    SaveLoadData::saveTotalLevelComplete(7);
    EXPECT_FALSE(SaveLoadData::isNewLevelComplete(false));
    SaveLoadData::saveTotalLevelComplete(8);
    EXPECT_EQ(SaveLoadData::loadTotalLevelComplete(0), 8);
    EXPECT_TRUE(SaveLoadData::isNewLevelComplete(false));
}

// Some setters add to the stored value and others replace it. This test fixes which is which,
// since the names do not tell them apart.
TEST_F(SaveLoadDataTest, AddingCountersAndStarsWithTheirTotal) {
    SaveLoadData::saveTotalStar(10);
    SaveLoadData::saveStarWithLevelMap("4", 1);
    // Saving the total replaces it, while saving a level's stars adds to both the level and the
    // total. So the total goes 10, 11, back to 10, then 12, and the level reaches 1 + 2 = 3.
    SaveLoadData::saveTotalStar(10);
    SaveLoadData::saveStarWithLevelMap("4", 2);
    EXPECT_EQ(SaveLoadData::loadStarWithLevelMap("4", 0), 3);
    EXPECT_EQ(SaveLoadData::loadTotalStar(0), 12);

    SaveLoadData::saveItem("boost_health", 1);
    SaveLoadData::saveItem("boost_health", -1);
    // The amounts cancel to a stored 0, which must be returned instead of the default 9: zero is a
    // value, not an absence.
    EXPECT_EQ(SaveLoadData::loadItem("boost_health", 9), 0);

    SaveLoadData::saveTotalScore(40);
    SaveLoadData::saveTotalScore(2);
    EXPECT_EQ(SaveLoadData::loadTotalScore(0), 42);
    // Reads the score through its raw key. Changing that key in the store would lose the score in
    // existing saves.
    EXPECT_EQ(SaveLoadData::loadInteger("ttttttttttttttttttttttttttt", 0), 42);

    // Achievement counters add up, 2 + 5 = 7, as do kills, 30 + 12 = 42.
    SaveLoadData::saveAchievementCollect(3, 2);
    SaveLoadData::saveAchievementCollect(3, 5);
    SaveLoadData::saveTodayTask(4);
    SaveLoadData::saveTotalPlayerDead(1);
    SaveLoadData::saveTotalEnemyKilled(30);
    SaveLoadData::saveTotalEnemyKilled(12);
    EXPECT_EQ(SaveLoadData::loadAchievementCollect(3, 0), 7);
    EXPECT_EQ(SaveLoadData::loadTodayTask(0), 4);
    EXPECT_EQ(SaveLoadData::loadTotalPlayerDead(0), 1);
    EXPECT_EQ(SaveLoadData::loadTotalEnemyKilled(0), 42);
}

TEST_F(SaveLoadDataTest, ValueTextsFollowTheStoredForms) {
    // Through the store's own keys, the stored texts decide what each kind reads back.
    struct Case {
        // The text put into the store, followed by what each typed getter must make of it.
        const char* text;
        bool asBool;
        int asInt;
        float asFloat;
    };
    // Only yes and true, in lower case or with a capital first letter, count as true; the text 1
    // does not. Numbers are read from the front up to the first character that does not fit, so
    // 12abc gives 12, and -3.75 read as an integer drops its fraction.
    const Case cases[] = {
        {"yes", true, 0, 0},          {"Yes", true, 0, 0},  {"true", true, 0, 0},     {"True", true, 0, 0},
        {"YES", false, 0, 0},         {"1", false, 1, 1},   {"12abc", false, 12, 12}, {"", false, 0, 0},
        {"-3.75", false, -3, -3.75f}, {"abc", false, 0, 0},
    };
    for (const Case& c : cases) {
        // This setter stores free text under a key ending in the slot number, which makes it a way
        // to plant any text for the raw getters.
        SaveLoadData::saveWeaponSelect(9, c.text);
        std::string key = "con_me_thang_nao_hack_game_tao_9";
        // The default is the opposite of the expected value, so a getter that falls back to its
        // default fails the check. The 77 below does the same for numbers. In memory an empty text
        // therefore counts as present and reads as false or 0.
        EXPECT_EQ(SaveLoadData::loadBool(key, !c.asBool), c.asBool) << c.text;
        EXPECT_EQ(SaveLoadData::loadInteger(key, 77), c.asInt) << c.text;
        EXPECT_FLOAT_EQ(SaveLoadData::loadFloat(key, 77), c.asFloat) << c.text;
    }
    SaveLoadData::saveFloat("vol", 0.456f);
    SaveLoadData::saveAll();
    // Floats are stored with two decimals, so 0.456 becomes 0.46 for good.
    EXPECT_EQ(RkUtils::getInstance()->deCompress(fileEntries().at("vol")), "0.46");
    EXPECT_FLOAT_EQ(SaveLoadData::loadFloat("vol", 0), 0.46f);
    SaveLoadData::saveBool("flag", true);
    SaveLoadData::saveAll();
    EXPECT_EQ(RkUtils::getInstance()->deCompress(fileEntries().at("flag")), "yes");
}

// Rewards and unlocks are filed under the map version, not the level number. Once level 5 moves
// from version 5 to 5_1, lookups use the new version and find nothing, which makes the rewards
// available again.
TEST_F(SaveLoadDataTest, RewardsAndMapUnlocksFollowTheCurrentMapVersion) {
    SaveLoadData::saveReward(SaveLoadData::loadMapVersion(5, "5"), "a", true);
    SaveLoadData::saveMapUnlock(SaveLoadData::loadMapVersion(5, "5"), true);
    EXPECT_TRUE(SaveLoadData::isReward(SaveLoadData::loadMapVersion(5, "5"), "a", false));
    SaveLoadData::saveMapVersion(5, "5_1");
    EXPECT_FALSE(SaveLoadData::isReward(SaveLoadData::loadMapVersion(5, "5"), "a", false));
    EXPECT_FALSE(SaveLoadData::isMapUnlock(SaveLoadData::loadMapVersion(5, "5"), false));
}

// Map versions are formatted into file paths and keys; a stored version that could leave its folder
// or break a key reads as the level's own number.
TEST_F(SaveLoadDataTest, MapVersionsOutsideTheirAlphabetReadAsTheDefault) {
    // Digits, letters and underscores pass. A dot, a slash, a blank or an empty text makes the
    // load return the default.
    const std::pair<const char*, const char*> cases[] = {
        {"12", "12"}, {"0_0", "0_0"}, {"A9_b", "A9_b"}, {"../../etc/passwd", "4"},
        {"1 2", "4"}, {"", "4"},      {"a/b", "4"},     {"x.y", "4"},
    };
    for (const auto& c : cases) {
        // The setter takes the text as it is; the check happens on loading, so it also covers a
        // version that came from an edited file.
        SaveLoadData::saveMapVersion(4, c.first);
        EXPECT_EQ(SaveLoadData::loadMapVersion(4, "4"), c.second) << c.first;
    }
}

// saveAll() writes only when something differs from the last save.
TEST_F(SaveLoadDataTest, SaveAllWritesOnlyChangesAndTwiceWritesNothing) {
    SaveLoadData::LoadAll();
    SaveLoadData::saveTotalCoin(10);
    SaveLoadData::saveBool("flag_off", false);
    SaveLoadData::saveWeaponSelect(1, "");
    SaveLoadData::saveAll();
    auto entries = fileEntries();
    // Coins and flag_off. A stored false is a value of its own and does get written.
    EXPECT_EQ(entries.size(), 2u);  // the never-stored empty slot list is not written
    EXPECT_EQ(entries.count("con_me_thang_nao_hack_game_tao_1"), 0u);

    // Every write renames a new file into place, so an unchanged inode means no write happened.
    struct stat before {};
    ::stat(path.c_str(), &before);
    SaveLoadData::saveAll();
    struct stat after {};
    ::stat(path.c_str(), &after);
    // Holds only as long as saves go through a new file that is renamed over the old one; a write
    // in place would keep the inode as well.
    EXPECT_EQ(before.st_ino, after.st_ino);
}

// An empty text that was never stored is skipped, but one that replaces a stored value must reach
// the file, or the old list would come back at the next start.
TEST_F(SaveLoadDataTest, EmptyTextAfterBeingStoredIsWrittenAndReadsAsAbsent) {
    SaveLoadData::saveWeaponSelect(2, "0,katana");
    SaveLoadData::saveAll();
    SaveLoadData::saveWeaponSelect(2, "");
    SaveLoadData::saveAll();
    EXPECT_EQ(fileEntries().at("con_me_thang_nao_hack_game_tao_2"), RkUtils::getInstance()->compress(""));
    SaveLoadData::reset();
    SaveLoadData::LoadAll();
    // After a reload the stored empty text gives the caller's default, unlike in memory, where it
    // still counts as present.
    EXPECT_EQ(SaveLoadData::loadWeaponSelected(2, "none"), "none");
}

// refreshData() goes back to the file: coins return from 50 to the saved 5, and money, which was
// never saved, is gone altogether.
TEST_F(SaveLoadDataTest, RefreshDropsChangesSinceTheLastSave) {
    SaveLoadData::saveTotalCoin(5);
    SaveLoadData::saveAll();
    SaveLoadData::saveTotalCoin(50);
    SaveLoadData::saveTotalMoney(3);
    SaveLoadData::refreshData();
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 5);
    EXPECT_EQ(SaveLoadData::loadTotalMoney(-1), -1);
}

TEST_F(SaveLoadDataTest, ResetDeletesTheKnownKeysAndEmptiesTheStore) {
    // Starts from a file with an entry the store cannot decode, to see whether a reset touches it.
    coretest::writeFile(
        path,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ra_vav>\n    <junk>not base64</junk>\n</ra_vav>\n");
    SaveLoadData::LoadAll();
    SaveLoadData::saveTotalCoin(5);
    SaveLoadData::saveItem("boost_car", 2);
    SaveLoadData::saveAll();
    SaveLoadData::saveTotalMoney(9);  // known only in memory
    // The reset covers keys found in the file as well as those set since the last save.
    SaveLoadData::resetAllSource();
    EXPECT_EQ(SaveLoadData::loadTotalCoin(-1), -1);
    EXPECT_EQ(SaveLoadData::loadTotalMoney(-1), -1);
    // The entry that never decoded is not among the known keys, so the reset leaves it in the file
    // unchanged.
    std::map<std::string, std::string> left{{"junk", "not base64"}};
    EXPECT_EQ(fileEntries(), left);
}

TEST_F(SaveLoadDataTest, UndecodableEntriesReadAsAbsentAndAreReported) {
    // The log record outlives a single test, so it is emptied first and the checks see only this
    // load.
    eng::LogRecord::clear();
    // Three entries: coins as plain digits instead of compressed text, money stored properly, and
    // a properly compressed empty text. One bad entry must not take its neighbours with it.
    coretest::writeFile(path,
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ra_vav>\n    <pg_coin>12</pg_coin>\n"
                        "    <pg_money>" +
                            RkUtils::getInstance()->compress("8") +
                            "</pg_money>\n"
                            "    <pg_empty>" +
                            RkUtils::getInstance()->compress("") + "</pg_empty>\n</ra_vav>\n");
    SaveLoadData::LoadAll();
    // The plain 12 is not taken at face value; the entry counts as absent and the default comes
    // back.
    EXPECT_EQ(SaveLoadData::loadTotalCoin(-1), -1);
    EXPECT_EQ(SaveLoadData::loadTotalMoney(-1), 8);
    EXPECT_TRUE(eng::LogRecord::contains("\"pg_coin\" is damaged"));
    // A stored empty text is no damage.
    EXPECT_FALSE(eng::LogRecord::contains("pg_empty"));
    EXPECT_FALSE(eng::LogRecord::contains("pg_money"));
}

// A key that cannot be an element name must not cost the rest of the save.
TEST_F(SaveLoadDataTest, UnstorableKeyIsLeftOutAndTheRestIsSaved) {
    // The blank cannot be part of an XML element name, so this key has no place in the file.
    SaveLoadData::saveItem("bad key", 1);
    SaveLoadData::saveItem("good_key", 2);
    SaveLoadData::saveAll();
    // The value that could not be written stays marked as unsaved, while its neighbour is done.
    // Item keys carry the prefix pg_item_.
    EXPECT_TRUE(SaveLoadData::isUnsaved("pg_item_bad key"));
    EXPECT_FALSE(SaveLoadData::isUnsaved("pg_item_good_key"));
    SaveLoadData::reset();
    SaveLoadData::LoadAll();
    EXPECT_EQ(SaveLoadData::loadItem("good_key", 0), 2);
    EXPECT_EQ(SaveLoadData::loadItem("bad key", 0), 0);
}

// Saved progress across two processes on one folder: the bytes on disk, then the values read back.
TEST_F(SaveLoadDataTest, TwoProcessesShareTheSaveFile) {
    // The child reports by exit code, because a failed gtest check inside a forked process would
    // not reach this one.
    int first = coretest::runInChild([&] {
        // A fork copies the parent's singletons, so the child first drops them and points the
        // store at the folder again, as a new start would.
        coretest::useWritableFolder(folder);
        SaveLoadData::LoadAll();
        SaveLoadData::saveTotalCoin(1234);
        SaveLoadData::saveNumberBullet(150);
        SaveLoadData::saveFloat("jkhjkh2456j33333", 0.456f);
        SaveLoadData::saveWeaponSelect(1, "0,colt,1,shotgun");
        SaveLoadData::saveBool("con_me_no_chu_0", true);
        // A key starting with a digit, which the XML standard does not allow as an element name,
        // though the store writes and reads it.
        SaveLoadData::saveInteger("9lives", 9);
        SaveLoadData::saveAll();
        return 0;
    });
    ASSERT_EQ(first, 0);

    RkUtils* z = RkUtils::getInstance();
    // The whole file is built by hand and compared byte for byte, so a change of indent, order or
    // compression, which existing saves depend on, shows up here.
    std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ra_vav>\n";
    // Keys in the store's order, each holding its compressed value text.
    const std::pair<const char*, const char*> entries[] = {
        {"9lives", "9"},
        {"con_me_no_chu_0", "yes"},
        {"con_me_thang_nao_hack_game_tao_1", "0,colt,1,shotgun"},
        {"jkhjkh2456j33333", "0.46"},
        {"pg_bullet", "150"},
        {"pg_coin", "1234"},
    };
    for (const auto& e : entries) {
        expected += std::string("    <") + e.first + ">" + z->compress(e.second) + "</" + e.first + ">\n";
    }
    expected += "</ra_vav>\n";
    EXPECT_EQ(coretest::readFile(path), expected);

    int second = coretest::runInChild([&] {
        coretest::useWritableFolder(folder);
        SaveLoadData::LoadAll();
        // Checks the rules across a restart too: the file holds 150 bullets and 200 are read, and
        // 0.456 comes back as 0.46.
        bool ok = SaveLoadData::loadTotalCoin(0) == 1234 && SaveLoadData::loadNumberBullet(0) == 200 &&
                  SaveLoadData::loadFloat("jkhjkh2456j33333", 0) == 0.46f &&
                  SaveLoadData::loadWeaponSelected(1, "") == "0,colt,1,shotgun" &&
                  SaveLoadData::loadBool("con_me_no_chu_0", false) &&
                  SaveLoadData::loadInteger("9lives", 0) == 9;
        return ok ? 0 : 1;
    });
    EXPECT_EQ(second, 0);
}

TEST_F(SaveLoadDataTest, UnwritableFolderKeepsChangesUntilSavingWorks) {
    // A plain file where a folder is needed makes writes fail for root as well, which removing
    // permissions would not.
    std::string blocker = folder + "blocked";
    coretest::writeFile(blocker, "a file where the folder should be");
    coretest::useWritableFolder(blocker + "/");
    SaveLoadData::LoadAll();
    SaveLoadData::saveTotalCoin(77);
    SaveLoadData::saveAll();
    // The failed save must not cost the running game its value: it stays readable and is marked as
    // unsaved.
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 77);
    EXPECT_TRUE(SaveLoadData::isUnsaved("pg_coin"));

    std::filesystem::remove(blocker);
    std::filesystem::create_directories(blocker);
    // Nothing was set since the failed save; the pending value alone has to be enough to cause a
    // write.
    SaveLoadData::saveAll();
    EXPECT_FALSE(SaveLoadData::isUnsaved("pg_coin"));
    EXPECT_EQ(RkUtils::getInstance()->deCompress(SaveXml::LoadAll().at("pg_coin")), "77");
}

// The file turns into something that cannot be replaced: the write fails and the values wait.
TEST_F(SaveLoadDataTest, FailedWriteIsRetriedByTheNextSave) {
    SaveLoadData::LoadAll();
    SaveLoadData::saveTotalCoin(1);
    SaveLoadData::saveAll();
    std::filesystem::remove(path);
    // A directory now sits at the file's path, with something inside it, so renaming the new file
    // over it fails.
    std::filesystem::create_directories(path + "/inside");
    // Without a changed value the next save would have nothing to write and the failure would not
    // occur.
    SaveLoadData::saveTotalCoin(2);
    SaveLoadData::saveAll();
    EXPECT_TRUE(SaveLoadData::isUnsaved("pg_coin"));
    std::filesystem::remove_all(path);
    SaveLoadData::saveAll();
    // The mark goes away only after a write that worked, and the file then holds the newer 2, not
    // the earlier 1.
    EXPECT_FALSE(SaveLoadData::isUnsaved("pg_coin"));
    EXPECT_EQ(RkUtils::getInstance()->deCompress(SaveXml::LoadAll().at("pg_coin")), "2");
}

TEST_F(SaveLoadDataTest, TruncatedFileIsKeptAsideAndTheGameStartsFresh) {
    SaveLoadData::saveTotalCoin(500);
    SaveLoadData::saveAll();
    std::string full = coretest::readFile(path);
    // Cutting 12 bytes removes the closing root tag with its line break (10 bytes), the line break
    // before it and the last character of the coin entry's closing tag.
    coretest::writeFile(path, full.substr(0, full.size() - 12));
    int code = coretest::runInChild([&] {
        coretest::useWritableFolder(folder);
        SaveLoadData::LoadAll();
        // Nothing is rescued from the cut file: the 500 coins read as absent. The exit codes tell
        // which check failed.
        if (SaveLoadData::loadTotalCoin(-1) != -1) return 1;
        SaveLoadData::saveTotalCoin(3);
        SaveLoadData::saveAll();
        SaveLoadData::reset();
        SaveLoadData::LoadAll();
        return SaveLoadData::loadTotalCoin(0) == 3 ? 0 : 2;
    });
    EXPECT_EQ(code, 0);
    // The damaged bytes are kept unchanged under a second name, so starting fresh does not destroy
    // what was left of the old save.
    EXPECT_EQ(coretest::readFile(path + ".bad"), full.substr(0, full.size() - 12));
}

// Story and similar flags use keys that begin with a digit. They have to be written literally,
// without a changed name, and be found again by another process.
TEST_F(SaveLoadDataTest, DigitLeadingKeyTravelsAcrossProcesses) {
    int code = coretest::runInChild([&] {
        coretest::useWritableFolder(folder);
        SaveLoadData::saveBool("0_0_story", true);
        SaveLoadData::saveInteger("2nd", 2);
        SaveLoadData::saveAll();
        return 0;
    });
    ASSERT_EQ(code, 0);
    EXPECT_NE(coretest::readFile(path).find("<0_0_story>"), std::string::npos);
    SaveLoadData::LoadAll();
    EXPECT_TRUE(SaveLoadData::loadBool("0_0_story", false));
    EXPECT_EQ(SaveLoadData::loadInteger("2nd", 0), 2);
}

// A full disk in the middle of a write leaves the previous file whole; the values wait for the next save.
TEST_F(SaveLoadDataTest, DiskFullDuringASaveKeepsTheOldFileAndRetries) {
    // Run in a child because the file size limit applies to the whole process and would disturb
    // later tests. Codes 10 and 11 mean the limit could not be set or lifted, lower ones a failed
    // check.
    int code = coretest::runInChild([&] {
        coretest::useWritableFolder(folder);
        SaveLoadData::LoadAll();
        SaveLoadData::saveTotalCoin(1);
        SaveLoadData::saveAll();
        const std::string before = coretest::readFile(path);
        SaveLoadData::saveTotalCoin(2);
        // Fifty extra values make the new file larger than the old one, so with the limit at the
        // old size the write breaks off part way.
        for (int k = 0; k < 50; ++k) SaveLoadData::saveInteger("filler_" + std::to_string(k), k);
        if (!coretest::limitFileSize(before.size())) return 10;
        SaveLoadData::saveAll();
        if (coretest::readFile(path) != before) return 1;
        // The half-written file must be removed as well, leaving the save as the folder's only
        // entry.
        if (coretest::folderEntries(folder) != std::vector<std::string>{"com_ra_vav.xml"}) return 2;
        // Both the changed old key and the last of the new ones still wait for a write, so a
        // failed save may not clear the marks of a part of them.
        if (!SaveLoadData::isUnsaved("pg_coin") || !SaveLoadData::isUnsaved("filler_49")) return 3;
        if (!coretest::limitFileSize(RLIM_INFINITY)) return 11;
        SaveLoadData::saveAll();
        SaveLoadData::reset();
        SaveLoadData::LoadAll();
        return SaveLoadData::loadTotalCoin(0) == 2 && SaveLoadData::loadInteger("filler_49", 0) == 49 ? 0 : 4;
    });
    EXPECT_EQ(code, 0);
}

// A reset that cannot reach the disk must not let the wiped progress come back at the next start: the
// next save that works deletes it first.
TEST_F(SaveLoadDataTest, ResetThatCannotBeWrittenIsFinishedByTheNextSave) {
    int code = coretest::runInChild([&] {
        coretest::useWritableFolder(folder);
        SaveLoadData::LoadAll();
        SaveLoadData::saveTotalCoin(500);
        SaveLoadData::saveItem("boost_car", 2);
        SaveLoadData::saveAll();
        // 8 bytes is less than any save file needs, so the rewrite without the deleted keys cannot
        // succeed.
        if (!coretest::limitFileSize(8)) return 10;
        SaveLoadData::resetAllSource();
        // Confirms the set-up: the reset did not reach the file, so the old progress is still
        // there to come back.
        if (SaveXml::LoadAll().count("pg_coin") != 1) return 1;  // still on disk
        SaveLoadData::saveTotalMoney(3);
        // This save fails as well, and the pending deletion has to outlast it along with the new
        // money value.
        SaveLoadData::saveAll();
        if (!coretest::limitFileSize(RLIM_INFINITY)) return 11;
        // The first save that can write has two jobs: delete the keys of the earlier reset and
        // store the 3 money.
        SaveLoadData::saveAll();
        SaveLoadData::reset();
        SaveLoadData::LoadAll();
        if (SaveLoadData::loadTotalCoin(-1) != -1 || SaveLoadData::loadItem("boost_car", -1) != -1) return 2;
        return SaveLoadData::loadTotalMoney(0) == 3 ? 0 : 3;
    });
    EXPECT_EQ(code, 0);
}

// A reset that did reach the disk leaves nothing for the next save to delete.
TEST_F(SaveLoadDataTest, ResetKeysSetAgainAfterTheResetAreSavedNormally) {
    SaveLoadData::saveTotalCoin(500);
    SaveLoadData::saveAll();
    // This reset reaches the disk and must leave no pending deletion. Otherwise the next save
    // would remove the coins that were set again, and the reload would give 0 instead of 7.
    SaveLoadData::resetAllSource();
    SaveLoadData::saveTotalCoin(7);
    SaveLoadData::saveAll();
    SaveLoadData::reset();
    SaveLoadData::LoadAll();
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 7);
}

// A process killed at any moment of a save leaves the last complete save, every key of it together.
TEST_F(SaveLoadDataTest, ProcessKilledDuringSavesLeavesTheLastCompleteSave) {
    // The child sends the number of each finished round through this pipe, so the parent knows
    // which saves are complete before it kills.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        coretest::useWritableFolder(folder);
        // No end condition: the child stops by the parent's signal or when its write to the pipe
        // fails, and so never returns into the test runner.
        for (int round = 1;; ++round) {
            SaveLoadData::saveInteger("round", round);
            // Round and fillers carry the same number, so a file mixed from two saves would show
            // different values.
            for (int k = 0; k < 300; ++k) SaveLoadData::saveInteger("filler_" + std::to_string(k), round);
            SaveLoadData::saveAll();
            // Sent after saveAll() returns; a number that arrives therefore stands for a save
            // already on disk.
            if (::write(pipeFds[1], &round, sizeof round) != sizeof round) ::_exit(1);
        }
    }
    ::close(pipeFds[1]);
    int acknowledged = 0;
    // Waits for five finished rounds. If the child dies early, the read returns nothing and the
    // loop ends instead of hanging.
    while (acknowledged < 5 &&
           ::read(pipeFds[0], &acknowledged, sizeof acknowledged) == sizeof acknowledged) {
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(pipeFds[0]);

    SaveLoadData::LoadAll();
    // No file was set aside as damaged, so the kill left a readable save.
    EXPECT_TRUE(SaveXml::getLastQuarantinePath().empty());
    int round = SaveLoadData::loadInteger("round", 0);
    // At least the round that was acknowledged; it may be higher, since the child goes on saving
    // until the signal arrives.
    EXPECT_GE(round, 5);
    for (int k = 0; k < 300; ++k) {
        ASSERT_EQ(SaveLoadData::loadInteger("filler_" + std::to_string(k), -1), round) << k;
    }
}

}  // namespace
