// The key-value store: typed values, persistence across reloads, odd keys and values, damaged files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/io/UserDefault.h"

namespace {

// Runs the UserDefault store against a file in a temporary folder that FileUtils is given as its
// writable path. Tests about persistence set values and then call reload, which destroys the
// instance and fetches a new one, so later reads must come from the file. Other tests write the
// file by hand before the store is first fetched, to see how it loads odd or damaged content.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/deadholm-ud-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = std::string(pattern) + "/";
        eng::FileUtils::getInstance()->reset();
        eng::FileUtils::getInstance()->setWritablePath(folder);
        // Drops any instance left from earlier, so the next getInstance loads from the folder set
        // just above.
        eng::UserDefault::destroyInstance();
        eng::LogRecord::setEcho(false);
    }
    void TearDown() override {
        // The store goes first, while its folder and the path leading to it still exist.
        eng::UserDefault::destroyInstance();
        eng::FileUtils::getInstance()->reset();
        std::filesystem::remove_all(folder);
    }
    static eng::UserDefault* reload() {
        // Pointers obtained before this call are dead afterwards, which is why the tests assign
        // the result back to store.
        eng::UserDefault::destroyInstance();
        return eng::UserDefault::getInstance();
    }

    std::string folder;
};

TEST_F(UserDefaultTest, TypedValuesSurviveAReload) {
    auto* store = eng::UserDefault::getInstance();
    EXPECT_EQ(eng::UserDefault::getFilePath(), folder + "UserDefault.xml");
    store->setBoolForKey("gfd89kkMH74ee7z", true);
    // The lowest 32-bit int is written as a subtraction because 2147483648 does not fit an int, so
    // negating it would not be an int expression.
    store->setIntegerForKey("int", -2147483647 - 1);
    store->setFloatForKey("float", 0.1f);
    store->setDoubleForKey("double", 0.1);
    store->setStringForKey("text", "hello");
    store = reload();
    EXPECT_TRUE(store->getBoolForKey("gfd89kkMH74ee7z"));
    EXPECT_EQ(store->getIntegerForKey("int"), -2147483647 - 1);
    // The comparison is exact, so the stored text needs enough digits to give back the same float.
    EXPECT_EQ(store->getFloatForKey("float"), 0.1f);
    EXPECT_EQ(store->getDoubleForKey("double"), 0.1);
    EXPECT_EQ(store->getStringForKey("text"), "hello");
}

TEST_F(UserDefaultTest, MissingOrMistypedValuesGiveTheDefault) {
    auto* store = eng::UserDefault::getInstance();
    EXPECT_FALSE(store->hasKey("none"));
    EXPECT_TRUE(store->getBoolForKey("none", true));
    EXPECT_EQ(store->getIntegerForKey("none", 7), 7);
    EXPECT_EQ(store->getStringForKey("none"), "");
    EXPECT_EQ(store->getStringForKey("none", "dflt"), "dflt");
    store->setStringForKey("word", "abc");
    // The key exists, but "abc" is not a number, so the caller's default is returned and not 0.
    EXPECT_EQ(store->getIntegerForKey("word", 5), 5);
    EXPECT_EQ(store->getDoubleForKey("word", 2.5), 2.5);
    EXPECT_TRUE(store->getBoolForKey("word", true));
    // The value is above 2147483647; it must give the default and be neither wrapped nor clamped.
    store->setStringForKey("huge", "99999999999");
    EXPECT_EQ(store->getIntegerForKey("huge", 3), 3);
}

TEST_F(UserDefaultTest, AnyKeyAndValueTextRoundTrips) {
    // These texts are ones that XML handling tends to alter: outer spaces, carriage returns,
    // markup characters, and control bytes that XML 1.0 does not allow. "%41" would come back as
    // "A" if percent codes were decoded without being escaped first. The length 13 includes the
    // literal's closing zero, so that value also ends in a zero byte.
    const std::string texts[] = {
        "",
        " ",
        "  leading and trailing  ",
        "line1\nline2\r\nline3\r",
        "<tag attr=\"v\">&amp;</tag>",
        "'quotes' \"double\"",
        "100% sure %41",
        "\xc3\xa9t\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\xa7\x9f",
        std::string("nul\0inside\x01\x7f", 13),
        "\t",
    };
    auto* store = eng::UserDefault::getInstance();
    int i = 0;
    for (const std::string& t : texts) {
        store->setStringForKey("v" + std::to_string(i), t);
        // The texts all differ, so each of these keys is distinct and no entry overwrites another.
        store->setStringForKey(t + "#key", std::to_string(i));  // the key itself is odd text
        ++i;
    }
    // An XML element name cannot begin with a digit, so such a key has to be stored in another
    // way.
    store->setStringForKey("1starts_with_digit", "ok");
    store = reload();
    i = 0;
    for (const std::string& t : texts) {
        EXPECT_EQ(store->getStringForKey("v" + std::to_string(i)), t) << i;
        EXPECT_EQ(store->getStringForKey(t + "#key"), std::to_string(i)) << i;
        ++i;
    }
    EXPECT_EQ(store->getStringForKey("1starts_with_digit"), "ok");
}

TEST_F(UserDefaultTest, DeleteRemovesTheKeyFromTheFile) {
    auto* store = eng::UserDefault::getInstance();
    store->setIntegerForKey("a", 1);
    store->setIntegerForKey("b", 2);
    store->deleteValueForKey("a");
    // Deleting an unknown key must leave the other entries alone.
    store->deleteValueForKey("never-there");
    EXPECT_FALSE(store->hasKey("a"));
    store = reload();
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_EQ(store->getIntegerForKey("b"), 2);
}

TEST_F(UserDefaultTest, EverySetReachesTheFileAtOnce) {
    eng::UserDefault::getInstance()->setStringForKey("k", "v");
    // The store is still alive here, so the value cannot have been written by its destruction.
    std::string onDisk = eng::FileUtils::getInstance()->getStringFromFile(eng::UserDefault::getFilePath());
    EXPECT_NE(onDisk.find("v"), std::string::npos);
    // Another reader of the same file sees the value without the first store being destroyed.
    EXPECT_NE(onDisk.find("key=\"k\""), std::string::npos);
}

TEST_F(UserDefaultTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    // The four kinds of damage are a file cut off in the middle of a tag, text that is not XML, an
    // empty file, and well-formed XML with the wrong root element.
    const std::string damaged[] = {"<userDefault><entry key=\"a\">1</entr", "not xml at all", "",
                                   "<other><entry key=\"a\">1</entry></other>"};
    for (const std::string& text : damaged) {
        std::string path = eng::UserDefault::getFilePath();
        std::ofstream(path, std::ios::binary) << text;
        // Clearing in each round makes sure the "moved to" message found below belongs to this
        // file.
        eng::LogRecord::clear();
        auto* store = reload();
        EXPECT_FALSE(store->hasKey("a")) << text;
        EXPECT_TRUE(eng::LogRecord::contains("moved to")) << text;
        // The name is the same in every round, so each damaged file must replace the copy kept
        // from the round before.
        EXPECT_EQ(eng::FileUtils::getInstance()->getStringFromFile(path + ".damaged"), text);
        store->setIntegerForKey("fresh", 1);
        EXPECT_EQ(reload()->getIntegerForKey("fresh"), 1) << text;
        eng::FileUtils::getInstance()->removeFile(path);
    }
}

TEST_F(UserDefaultTest, EntriesWithoutKeyAreSkipped) {
    // The stream closes at the end of this statement, so the file is complete before getInstance
    // loads it.
    std::ofstream(eng::UserDefault::getFilePath())
        << "<?xml version=\"1.0\"?><userDefault><entry>lost</entry><entry key=\"k\">kept</entry>"
           "<entry key=\"e\"/></userDefault>";
    auto* store = eng::UserDefault::getInstance();
    EXPECT_EQ(store->getStringForKey("k"), "kept");
    EXPECT_TRUE(store->hasKey("e"));
    // An entry with no text is a present key with an empty value, so the default is not used.
    EXPECT_EQ(store->getStringForKey("e", "x"), "");
}

}  // namespace
