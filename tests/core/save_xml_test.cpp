// The XML save file: its exact print form, digit-leading names, duplicates, checked keys and repair of bad
// files.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/SaveXml.h"
#include "core/core_fixture.h"

namespace {

// The tests drive the XML save store against a real file and check it from two sides: the raw text
// on disk through fileText(), and the parsed entries through LoadAll(). Some change keys through
// the SaveXml instance, others plant a file by hand at the fixture's path and let the store read
// or repair it. The instance is shared static state, so a test that needs a fresh start calls
// destroyInstance() first. Exact text comparisons fix the print form: declaration, four-space
// indent, one element per line and a final newline.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

class SaveXmlTest : public coretest::SaveFolderTest {
protected:
    // Reads the disk anew on each call, so a string taken earlier stays a snapshot that can be
    // compared after a change.
    std::string fileText() const { return coretest::readFile(path); }
};

TEST_F(SaveXmlTest, FirstRunCreatesDeclarationAndEmptyRoot) {
    ASSERT_NE(SaveXml::getInstance(), nullptr);
    EXPECT_EQ(SaveXml::getXMLFilePath(), path);
    // With no keys the root is printed self-closed; the open and close pair appears only once
    // there is an element.
    EXPECT_EQ(fileText(), std::string(kDeclaration) + "<ra_vav/>\n");
    EXPECT_TRUE(SaveXml::LoadAll().empty());
}

TEST_F(SaveXmlTest, NewKeysAppendAndExistingKeysChangeInPlace) {
    SaveXml* xml = SaveXml::getInstance();
    ASSERT_TRUE(xml->setStringForKey("coin", "abc"));
    ASSERT_TRUE(xml->setStringForKey("1level", "x"));
    ASSERT_TRUE(xml->setStringForKey("coin", "def"));
    // The order proves the update in place: coin was written last but still stands before 1level.
    EXPECT_EQ(fileText(), std::string(kDeclaration) +
                              "<ra_vav>\n    <coin>def</coin>\n    <1level>x</1level>\n</ra_vav>\n");
    // A map compares contents regardless of file order, which the text above has already fixed.
    // Standard XML does not allow a name such as 1level to start with a digit, so the store has to
    // read back what it prints itself.
    std::map<std::string, std::string> expected{{"coin", "def"}, {"1level", "x"}};
    EXPECT_EQ(SaveXml::LoadAll(), expected);
    EXPECT_EQ(xml->getStringForKey("1level", "none"), "x");
}

TEST_F(SaveXmlTest, ForeignFileWithDigitLeadingNamesCommentsAndCdataReadsWhole) {
    // Tag-like text sits where it must not count as an element: in a comment before the root and
    // inside CDATA. The entity in amp has to come back decoded, as a&b.
    coretest::writeFile(path, std::string(kDeclaration) +
                                  "<!-- <9notATag> -->\n<ra_vav>\n    <7up>seven</7up>\n"
                                  "    <_D_odd>marked</_D_odd>\n    <a.b-c>dots</a.b-c>\n"
                                  "    <cdata><![CDATA[<2x>]]></cdata>\n    <amp>a&amp;b</amp>\n</ra_vav>\n");
    std::map<std::string, std::string> expected{
        {"7up", "seven"}, {"_D_odd", "marked"}, {"a.b-c", "dots"}, {"cdata", "<2x>"}, {"amp", "a&b"}};
    EXPECT_EQ(SaveXml::LoadAll(), expected);
    // A rewrite keeps every name as it was.
    ASSERT_TRUE(SaveXml::getInstance()->setStringForKey("7up", "eight"));
    expected["7up"] = "eight";
    EXPECT_EQ(SaveXml::LoadAll(), expected);
    // Only single elements are searched for, so this test does not fix how the comment or the
    // CDATA section looks after a rewrite.
    EXPECT_NE(fileText().find("<7up>eight</7up>"), std::string::npos);
    EXPECT_NE(fileText().find("<_D_odd>marked</_D_odd>"), std::string::npos);
}

TEST_F(SaveXmlTest, DuplicateKeyReadsLaterAndAWriteLeavesOneElement) {
    coretest::writeFile(
        path, std::string(kDeclaration) + "<ra_vav>\n    <a>1</a>\n    <b>x</b>\n    <a>2</a>\n</ra_vav>\n");
    SaveXml* xml = SaveXml::getInstance();
    // The two readers differ on duplicates: LoadAll() lets the later element win and gives 2,
    // while the getter stops at the first and gives 1.
    EXPECT_EQ(SaveXml::LoadAll().at("a"), "2");
    EXPECT_EQ(xml->getStringForKey("a"), "1");
    // Written to the first element only, the change would be shadowed by the second after a restart.
    ASSERT_TRUE(xml->setStringForKey("a", "3"));
    EXPECT_EQ(SaveXml::LoadAll().at("a"), "3");
    // The surviving element keeps the first position, before b, and the later duplicate is gone.
    EXPECT_EQ(fileText(), std::string(kDeclaration) + "<ra_vav>\n    <a>3</a>\n    <b>x</b>\n</ra_vav>\n");
}

TEST_F(SaveXmlTest, TypedGettersAndSetters) {
    SaveXml* xml = SaveXml::getInstance();
    xml->setIntegerForKey("i", -12);
    xml->setDoubleForKey("d", 0.25);
    xml->setFloatForKey("f", 1.5f);
    xml->setBoolForKey("t", true);
    xml->setStringForKey("yes", "yes");
    xml->setStringForKey("True", "True");
    xml->setStringForKey("empty", "");
    // The fallbacks differ from the stored values, so a getter that missed its key would show: 7
    // instead of -12 here.
    EXPECT_EQ(xml->getIntegerForKey("i", 7), -12);
    // The double is stored as text with six decimals, so 0.25 becomes 0.250000.
    EXPECT_EQ(xml->getStringForKey("d"), "0.250000");
    EXPECT_DOUBLE_EQ(xml->getDoubleForKey("d", 9), 0.25);
    EXPECT_FLOAT_EQ(xml->getFloatForKey("f", 9), 1.5f);
    EXPECT_TRUE(xml->getBoolForKey("t", false));
    // Only the exact text true is true here.
    EXPECT_FALSE(xml->getBoolForKey("yes", true));
    // The fallback is true, so the false result must come from the stored text and not from a
    // missing key.
    EXPECT_FALSE(xml->getBoolForKey("True", true));
    // An element without text is missing to the getters and empty to LoadAll.
    EXPECT_EQ(xml->getStringForKey("empty", "dflt"), "dflt");
    // at() throws when the key is missing, so this also proves that the element was written.
    EXPECT_EQ(SaveXml::LoadAll().at("empty"), "");
    EXPECT_EQ(xml->getIntegerForKey("absent", 5), 5);
    EXPECT_EQ(xml->getStringForKey("", "dflt"), "dflt");
}

TEST_F(SaveXmlTest, DeleteRemovesTheKeyAndLeavesOtherFilesAlone) {
    SaveXml* xml = SaveXml::getInstance();
    xml->setStringForKey("a", "1");
    xml->setStringForKey("b", "2");
    std::string before = fileText();
    // Deleting an absent key counts as success and must leave the file byte for byte as it was.
    EXPECT_TRUE(xml->deleteValueForKey("zzz"));
    EXPECT_EQ(fileText(), before);
    EXPECT_TRUE(xml->deleteValueForKey("a"));
    EXPECT_EQ(fileText(), std::string(kDeclaration) + "<ra_vav>\n    <b>2</b>\n</ra_vav>\n");
}

// Keys become element names: one that is not a valid name would make the whole file unreadable.
TEST_F(SaveXmlTest, KeysThatAreNotElementNamesAreRefused) {
    struct Case {
        const char* key;
        bool valid;
    };
    // A digit, underscore, colon or non-ASCII byte may come first; a dash or dot may only follow,
    // so a-b.c passes while -a and .a fail.
    const Case cases[] = {
        {"coin", true},  {"1abc", true},  {"_x", true},
        {":x", true},    {"a-b.c", true}, {"\xc3\xa9t\xc3\xa9", true},
        {"", false},     {"a b", false},  {"-a", false},
        {".a", false},   {"a<b", false},  {"a&b", false},
        {"a\"b", false}, {"a/b", false},  {"a=b", false},
    };
    SaveXml* xml = SaveXml::getInstance();
    for (const Case& c : cases) {
        EXPECT_EQ(SaveXml::isValidKey(c.key), c.valid) << c.key;
        // The setter must give the same verdict as isValidKey(), so a caller that skips the check
        // still cannot write a bad name.
        EXPECT_EQ(xml->setStringForKey(c.key, "v"), c.valid) << c.key;
    }
    std::vector<std::string> refused;
    // One bad key does not fail the batch: the call returns true, stores ok and reports the other
    // in refused.
    EXPECT_TRUE(xml->setStringsForKeys({{"ok", "1"}, {"not ok", "2"}}, &refused));
    EXPECT_EQ(refused, std::vector<std::string>{"not ok"});
    auto all = SaveXml::LoadAll();
    EXPECT_EQ(all.count("ok"), 1u);
    EXPECT_EQ(all.count("1abc"), 1u);
    // Six valid keys from the table plus ok make seven, so none of the refused keys left an
    // element behind.
    EXPECT_EQ(all.size(), 7u);
}

TEST_F(SaveXmlTest, UnparseableFilesAreMovedAsideAndSavingWorksAgain) {
    const std::string full = std::string(kDeclaration) + "<ra_vav>\n    <a>1</a>\n    <b>2</b>\n</ra_vav>\n";
    // The first five texts do not parse: a file cut in half, an empty one, a declaration without a
    // root, a bad element name and plain text.
    const std::string damaged[] = {full.substr(0, full.size() / 2), "", std::string(kDeclaration),
                                   "<ra_vav><-bad>1</-bad></ra_vav>", "not xml at all",
                                   // Parsed, but a rewrite would not read back: a foreign root, text
                                   // beside the root.
                                   std::string(kDeclaration) + "<other>\n    <a>1</a>\n</other>\n",
                                   std::string(kDeclaration) + "stray text <ra_vav><a>1</a></ra_vav>\n"};
    for (const std::string& text : damaged) {
        // Each round needs an empty folder: a .bad file left from the round before would push the
        // next kept copy to another name.
        SaveXml::destroyInstance();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        coretest::writeFile(path, text);
        // LoadAll() alone triggers the repair: it returns no entries, moves the bad file aside and
        // leaves a fresh empty root in its place.
        EXPECT_TRUE(SaveXml::LoadAll().empty()) << text;
        ASSERT_EQ(SaveXml::getLastQuarantinePath(), path + ".bad") << text;
        EXPECT_EQ(coretest::readFile(path + ".bad"), text);
        EXPECT_EQ(fileText(), std::string(kDeclaration) + "<ra_vav/>\n");
        ASSERT_TRUE(SaveXml::getInstance()->setStringForKey("a", "3"));
        EXPECT_EQ(SaveXml::LoadAll().at("a"), "3");
    }
}

// A change that cannot reach the disk is counted, so that a run can say it lost one; a new instance starts
// counting afresh.
TEST_F(SaveXmlTest, WritesThatDoNotReachTheDiskAreCounted) {
    ASSERT_TRUE(SaveXml::getInstance()->setStringForKey("a", "1"));
    EXPECT_EQ(SaveXml::getFailedWrites(), 0);
    std::filesystem::remove_all(folder);
    // Dropping the last character removes the trailing separator, so a plain file takes the
    // folder's name and the folder cannot be created again.
    coretest::writeFile(folder.substr(0, folder.size() - 1), "a file where the folder was");
    EXPECT_FALSE(SaveXml::getInstance()->setStringForKey("b", "2"));
    EXPECT_FALSE(SaveXml::getInstance()->setStringForKey("c", "3"));
    // Each failed set counts once, and the earlier successful one adds nothing.
    EXPECT_EQ(SaveXml::getFailedWrites(), 2);
    SaveXml::destroyInstance();
    EXPECT_EQ(SaveXml::getFailedWrites(), 0);
    std::filesystem::remove(folder.substr(0, folder.size() - 1));
}

TEST_F(SaveXmlTest, OversizedFileIsNotParsed) {
    // The text is well formed, so its size of 17 MiB is the only reason to refuse it.
    std::string big = std::string(kDeclaration) + "<ra_vav>\n    <a>" + std::string(17 * 1024 * 1024, 'x') +
                      "</a>\n</ra_vav>\n";
    coretest::writeFile(path, big);
    EXPECT_TRUE(SaveXml::LoadAll().empty());
    EXPECT_EQ(SaveXml::getLastQuarantinePath(), path + ".bad");
    // Equal sizes show that the file was moved whole and not cut at the limit.
    EXPECT_EQ(std::filesystem::file_size(path + ".bad"), big.size());
}

TEST_F(SaveXmlTest, SecondDamagedFileDoesNotOverwriteTheFirstKeptCopy) {
    coretest::writeFile(path, "broken one");
    // Called for its side effect: it moves the first file to .bad, which leaves the path free for
    // the second damaged text.
    SaveXml::LoadAll();
    coretest::writeFile(path, "broken two");
    SaveXml::LoadAll();
    EXPECT_EQ(coretest::readFile(path + ".bad"), "broken one");
    // With .bad already taken, the next copy gets a number.
    EXPECT_EQ(coretest::readFile(path + ".bad1"), "broken two");
}

TEST_F(SaveXmlTest, FileDamagedDuringTheRunIsRepairedByTheNextWrite) {
    SaveXml* xml = SaveXml::getInstance();
    xml->setStringForKey("a", "1");
    // The file is cut inside its closing tag while the instance is alive, so the next write meets
    // damage that the instance did not cause.
    coretest::writeFile(path, "<ra_vav><a>1</a");
    ASSERT_TRUE(xml->setStringForKey("b", "2"));
    std::map<std::string, std::string> expected{{"b", "2"}};
    // The earlier a is not restored from memory: the write starts from the repaired empty file and
    // holds b alone.
    EXPECT_EQ(SaveXml::LoadAll(), expected);
    EXPECT_EQ(coretest::readFile(path + ".bad"), "<ra_vav><a>1</a");
}

// Uses no fixture, because the writable folder itself has to be unusable; the test makes and
// removes its own temporary folder. The path runs through a regular file, so no folder can be
// created below it. LoadAll() must still return an empty map when there is no instance.
TEST(SaveXmlFolder, NoInstanceWhenTheFileCannotBeCreated) {
    std::string base = coretest::makeTempDir("savexml-blocked");
    coretest::writeFile(base + "afile", "a file where a folder should be");
    coretest::useWritableFolder(base + "afile/sub/");
    EXPECT_EQ(SaveXml::getInstance(), nullptr);
    EXPECT_TRUE(SaveXml::LoadAll().empty());
    SaveXml::destroyInstance();
    std::filesystem::remove_all(base);
}

}  // namespace
