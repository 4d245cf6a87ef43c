// Writing many keys in one rewrite gives the very bytes that rewriting the file once per key gives,
// duplicates and all, and stays linear in the number of keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/SaveLoadData.h"
#include "core/SaveXml.h"
#include "core/core_fixture.h"
#include "services/RkUtils.h"

namespace {

// Applies the same changes twice to identical starting files, once key by key and once in a single
// call, and compares the bytes that result. The key-by-key route is the reference, so the batch
// code has to match it in element order, in dropped duplicates and in refused keys. Both routes
// get a folder of their own from prepare, which also points the store there, so the order of
// prepare, change and read matters. The last test repeats the comparison one level up, through
// SaveLoadData::saveAll.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Files as the store may find them: none, fresh, ours, and written by hand with names met more than once
// (among them digit-leading names and names that already carry the reader's mark).
struct Store {
    const char* name;
    const char* text;  // null: no file
};
// Other tests pick entries by position, 1 for the fresh file and 3 for the duplicates, so new
// stores belong at the end.
const Store kStores[] = {
    {"no file", nullptr},
    {"fresh", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ra_vav/>\n"},
    {"ours",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ra_vav>\n    <coin>a</coin>\n    "
     "<gun>b</gun>\n</ra_vav>\n"},
    {"duplicates",
     "<ra_vav><coin>1</coin><gun>2</gun><coin>3</coin><1lv>4</1lv><gun>5</gun><coin>6</coin><x/><1lv>7</"
     "1lv></ra_vav>"},
    {"marked names", "<ra_vav><1a>1</1a><_D_b>2</_D_b><1a>3</1a><_D_b>4</_D_b><k>5</k></ra_vav>"},
};

struct Batch {
    const char* name;
    SaveXml::Entries entries;
};

// Returns lists that keep order and repeats, because a key given twice must end with its later
// value, as two single writes would leave it.
std::vector<Batch> batches() {
    SaveXml::Entries many;
    for (int i = 0; i < 300; ++i) {
        // Cycles through three kinds of key that repeat at different distances: 0 gives coin, 1
        // gives k1 and 2 gives 2lv, while k1 comes back at 151 and 2lv at 23. The values all
        // differ, so coin has to end as v297.
        const std::string key = i % 3 == 0   ? "coin"
                                : i % 3 == 1 ? "k" + std::to_string(i % 50)
                                             : std::to_string(i % 7) + "lv";
        many.emplace_back(key, "v" + std::to_string(i));
    }
    // The odd names mix keys that must be refused, the one with a space and the empty one, with
    // valid keys around them. The value "<&>" has to be escaped to survive.
    return {
        {"changed and new", {{"coin", "X"}, {"new1", "Y"}, {"gun", "Z"}}},
        {"one key twice", {{"coin", "X"}, {"coin", "W"}, {"gun", ""}}},
        {"odd names",
         {{"1a", "q"}, {"_D_b", "r"}, {"bad key", "s"}, {"1lv", "t"}, {"", "e"}, {"zz", "u"}, {"x", "<&>"}}},
        {"many", many},
    };
}

class SaveXmlBatch : public ::testing::Test {
protected:
    void SetUp() override { root = coretest::makeTempDir("savexmlbatch"); }
    void TearDown() override {
        SaveXml::destroyInstance();
        std::filesystem::remove_all(root);
    }
    // A fresh folder holding the store's file, with the save store pointed at it.
    std::string prepare(const std::string& name, const Store& store) {
        const std::string folder = root + name + "/";
        std::filesystem::create_directories(folder);
        // With a null text the folder stays empty, and creating the file is left to SaveXml.
        if (store.text) coretest::writeFile(folder + "com_ra_vav.xml", store.text);
        coretest::useWritableFolder(folder);
        return folder + "com_ra_vav.xml";
    }
    std::string root;
};

}  // namespace

TEST_F(SaveXmlBatch, OneRewriteGivesTheBytesOfOneRewritePerKey) {
    // Numbers the folder pairs: k0 and b0 serve the first combination. It is raised at the second
    // use, so both folders of a pair share a number.
    int run = 0;
    for (const Store& store : kStores) {
        for (const Batch& batch : batches()) {
            SCOPED_TRACE(std::string(store.name) + " / " + batch.name);
            const std::string perKeyPath = prepare("k" + std::to_string(run), store);
            std::vector<std::string> refusedOneByOne;
            for (const auto& entry : batch.entries)
                if (!SaveXml::getInstance()->setStringForKey(entry.first, entry.second))
                    refusedOneByOne.push_back(entry.first);
            const std::string perKey = coretest::readFile(perKeyPath);

            const std::string batchPath = prepare("b" + std::to_string(run++), store);
            std::vector<std::string> refused;
            // Refused keys do not make the call fail: it returns true and lists them.
            ASSERT_TRUE(SaveXml::getInstance()->setStringsForKeys(batch.entries, &refused));
            EXPECT_EQ(coretest::readFile(batchPath), perKey);
            // The list must also match in order, so refused keys are reported as they were met.
            EXPECT_EQ(refused, refusedOneByOne);
        }
    }
}

TEST_F(SaveXmlBatch, DuplicatesKeepTheirFirstPlaceAndLoseTheirLaterCopies) {
    const std::string path = prepare("pinned", kStores[3]);
    // Coin stands in the file three times and 1lv twice. Both take their new value at the first
    // place and lose the rest, while gun is not written and keeps both its 2 and its 5. The new
    // key goes last.
    ASSERT_TRUE(SaveXml::getInstance()->setStringsForKeys({{"coin", "X"}, {"new1", "Y"}, {"1lv", "Z"}}));
    EXPECT_EQ(coretest::readFile(path),
              "<ra_vav>\n    <coin>X</coin>\n    <gun>2</gun>\n    <1lv>Z</1lv>\n    "
              "<gun>5</gun>\n    <x/>\n    <new1>Y</new1>\n</ra_vav>\n");
    std::map<std::string, std::string> expected{
        {"coin", "X"}, {"gun", "5"}, {"1lv", "Z"}, {"x", ""}, {"new1", "Y"}};
    // The two gun elements still in the file read as the later one, 5.
    EXPECT_EQ(SaveXml::LoadAll(), expected);
}

TEST_F(SaveXmlBatch, DeletingManyKeysAtOnceMatchesDeletingThemOneByOne) {
    // Includes a missing key, an empty one and coin twice, so the second coin finds nothing left
    // to delete. None of these may make the batch call fail.
    const std::vector<std::string> keys = {"coin", "1lv", "missing", "", "x", "coin"};
    for (const Store& store : kStores) {
        SCOPED_TRACE(store.name);
        const std::string oneByOnePath = prepare(std::string("d1") + store.name, store);
        for (const std::string& key : keys) SaveXml::getInstance()->deleteValueForKey(key);
        const std::string oneByOne = coretest::readFile(oneByOnePath);
        const std::string atOncePath = prepare(std::string("d2") + store.name, store);
        EXPECT_TRUE(SaveXml::getInstance()->deleteValuesForKeys(keys));
        EXPECT_EQ(coretest::readFile(atOncePath), oneByOne);
    }
}

TEST_F(SaveXmlBatch, TenThousandKeysInOneRewrite) {
    const std::string path = prepare("big", kStores[1]);
    SaveXml::Entries entries;
    // Searching the elements from the start for each key would take about 10000 x 10000 / 2, or 50
    // million, comparisons.
    for (int i = 0; i < 10000; ++i) entries.emplace_back("key_" + std::to_string(i), std::to_string(i));
    ASSERT_TRUE(SaveXml::getInstance()->setStringsForKeys(entries));
    // The first write appends all the keys, and this second one has to find and change all of
    // them, which is the other costly path.
    for (auto& entry : entries) entry.second += "b";
    ASSERT_TRUE(SaveXml::getInstance()->setStringsForKeys(entries));
    const std::map<std::string, std::string> all = SaveXml::LoadAll();
    ASSERT_EQ(all.size(), 10000u);
    EXPECT_EQ(all.at("key_9999"), "9999b");
    EXPECT_EQ(coretest::readFile(path).compare(0, std::char_traits<char>::length(kDeclaration), kDeclaration),
              0);
}

TEST_F(SaveXmlBatch, SaveAllWritesWhatOneRewritePerChangedKeyWould) {
    // A hand-written file with a key twice: the store reads the later value, and a save writes the first
    // element and drops the later one, whichever way it is written.
    const Store handWritten{"hand-written", nullptr};
    // The later coin element wins on reading, so the store starts from 9 and not from 5.
    const std::string text = "<ra_vav><pg_coin>" + RkUtils::getInstance()->compress("5") +
                             "</pg_coin><pg_money>" + RkUtils::getInstance()->compress("7") +
                             "</pg_money><pg_coin>" + RkUtils::getInstance()->compress("9") +
                             "</pg_coin></ra_vav>";
    // Makes the same changes for both routes. Coin depends on the value loaded before, 9 + 1 = 10,
    // so the store has to be loaded from the starting text each time.
    auto change = [] {
        SaveLoadData::saveTotalCoin(SaveLoadData::loadTotalCoin() + 1);
        for (int i = 0; i < 50; ++i) SaveLoadData::saveInteger("k" + std::to_string(i), i * i);
        SaveLoadData::saveBool("flag", true);
    };

    const std::string perKeyPath = prepare("perkey", handWritten);
    coretest::writeFile(perKeyPath, text);
    SaveLoadData::LoadAll();
    EXPECT_EQ(SaveLoadData::loadTotalCoin(), 9);
    const std::map<std::string, std::string> before = SaveXml::LoadAll();
    change();
    // The store's values, compressed and written one key at a time in key order.
    SaveLoadData::saveAll();
    const std::map<std::string, std::string> written = SaveXml::LoadAll();
    coretest::writeFile(perKeyPath, text);
    for (const auto& entry : written) {
        auto old = before.find(entry.first);
        // Writes just the keys that are new or changed. Money is the same before and after, so it
        // is left alone, as saveAll should leave it.
        if (old == before.end() || old->second != entry.second)
            SaveXml::getInstance()->setStringForKey(entry.first, entry.second);
    }
    const std::string perKey = coretest::readFile(perKeyPath);

    const std::string batchPath = prepare("batch", handWritten);
    coretest::writeFile(batchPath, text);
    // The store still holds the first route's values. Loading the second folder's file brings coin
    // back to 9 before the change.
    SaveLoadData::LoadAll();
    change();
    SaveLoadData::saveAll();
    EXPECT_EQ(coretest::readFile(batchPath), perKey);
    EXPECT_FALSE(SaveLoadData::isUnsaved("k49"));
}
