// Resource lookup order, whole-file reads, the writable folder and atomic writes.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/FileUtils.h"

namespace {

// Builds a small resource tree in a fresh temporary folder for each test and checks the shared
// FileUtils object against it. SetUp resets that object and then gives it the tree's root and two
// search paths; because the object outlives a test, TearDown resets it again before deleting the
// tree. The helpers use plain streams and directory calls, so what a test plants or counts on disk
// does not depend on the calls being checked. The last two tests stand outside the unnamed
// namespace but use the same fixture.
std::string makeTempDir() {
    // mkdtemp overwrites the X's in place, so this must be a writable array, and the result points
    // into it, so it has to be copied into a string before returning.
    char pattern[] = "/tmp/deadholm-io-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    return dir ? std::string(dir) : std::string();
}

void writeFile(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk when the
    // function returns. The folder must exist already: a stream that cannot open drops the text
    // without an error.
    std::ofstream(path, std::ios::binary) << text;
}

int countEntries(const std::string& folder) {
    int n = 0;
    DIR* d = ::opendir(folder.c_str());
    // A folder that cannot be opened leaves d null, which ends the loop at once and gives a count
    // of 0.
    while (dirent* e = d ? ::readdir(d) : nullptr) {
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") ++n;
    }
    if (d) ::closedir(d);
    return n;
}

// A resource tree: res/, cos/, cos_ipad/ and the root, with names that shadow each other.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = makeTempDir();
        // With an empty root the folders below would be created as /res, /cos and so on at the top
        // of the file system.
        ASSERT_FALSE(root.empty());
        for (const char* sub : {"/res", "/cos", "/cos_ipad", "/maps"}) ::mkdir((root + sub).c_str(), 0755);
        writeFile(root + "/res/both.txt", "from res");
        writeFile(root + "/cos/both.txt", "from cos");
        writeFile(root + "/cos/hud.csb", "cos hud");
        writeFile(root + "/cos_ipad/hud.csb", "ipad hud");
        writeFile(root + "/maps/map1.tmx", "map");
        writeFile(root + "/top.txt", "top");
        files = eng::FileUtils::getInstance();
        files->reset();
        files->setResourceRoot(root);
        // Order matters: both.txt exists in both folders and must come from res. The folders
        // cos_ipad and maps are left out, so they are reached only by names that include the
        // folder.
        files->setSearchPaths({"res", "cos"});
    }
    void TearDown() override {
        files->reset();
        std::filesystem::remove_all(root);
    }

    std::string root;
    eng::FileUtils* files = nullptr;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheRoot) {
    struct Case {
        const char* name;
        std::string expected;  // relative to the root, "" for no match
    } cases[] = {
        {"both.txt", "/res/both.txt"},
        {"hud.csb", "/cos/hud.csb"},
        {"cos/hud.csb", "/cos/hud.csb"},
        {"maps/map1.tmx", "/maps/map1.tmx"},
        {"top.txt", "/top.txt"},
        {"missing.txt", ""},
        {"", ""},
        {"res", ""},  // a folder is not a file
    };
    for (const Case& c : cases) {
        // Adding the root to an empty expectation would turn "no match" into the root folder
        // itself. As an example of the fallback, cos/hud.csb is in neither res/cos nor cos/cos, so
        // it is found from the root.
        std::string expected = c.expected.empty() ? "" : root + c.expected;
        EXPECT_EQ(files->fullPathForFilename(c.name), expected) << c.name;
        EXPECT_EQ(files->isFileExist(c.name), !c.expected.empty()) << c.name;
    }
    // The loop above already resolved hud.csb to the cos copy, so this also shows that new search
    // paths override an earlier lookup.
    files->setSearchPaths({"res", "cos_ipad"});
    EXPECT_EQ(files->getStringFromFile("hud.csb"), "ipad hud");
    // The cos folder is no longer a search path, but the name still resolves from the root.
    EXPECT_EQ(files->getStringFromFile("cos/hud.csb"), "cos hud");
}

TEST_F(FileUtilsTest, AbsoluteNamesAreNotSearched) {
    std::string absolute = root + "/top.txt";
    EXPECT_EQ(files->fullPathForFilename(absolute), absolute);
    // An absolute name is still checked for existence; it is not simply handed back.
    EXPECT_EQ(files->fullPathForFilename(root + "/nothing.txt"), "");
    EXPECT_EQ(files->getStringFromFile(absolute), "top");
}

TEST_F(FileUtilsTest, ReadsGiveWholeBytesOrNothing) {
    // The explicit length keeps the zero byte and what follows it; built from the literal alone,
    // the string would stop after "a".
    std::string binary("a\0b\xff", 4);
    writeFile(root + "/res/bin.dat", binary);
    std::vector<unsigned char> bytes = files->getDataFromFile("bin.dat");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), binary);
    EXPECT_EQ(files->getStringFromFile("bin.dat"), binary);
    EXPECT_TRUE(files->getDataFromFile("missing.dat").empty());
    EXPECT_EQ(files->getStringFromFile("missing.dat"), "");
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlashAndIsCreated) {
    std::string folder = root + "/save/deeper";
    // Neither save nor deeper exists yet, so two levels have to be created.
    files->setWritablePath(folder);
    EXPECT_EQ(files->getWritablePath(), folder + "/");
    struct stat st;
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // A slash that is already there must not be doubled, and an existing folder is accepted.
    files->setWritablePath(folder + "/");
    EXPECT_EQ(files->getWritablePath(), folder + "/");
}

TEST_F(FileUtilsTest, WriteReplacesTheFileAndLeavesNoTemporaryBehind) {
    std::string folder = root + "/out";
    std::string path = folder + "/data.xml";
    // SetUp makes no out folder, so the write has to create it.
    ASSERT_TRUE(files->writeStringToFile("first", path));
    ASSERT_TRUE(files->writeStringToFile(std::string("second\0x", 8), path));
    EXPECT_EQ(files->getStringFromFile(path), std::string("second\0x", 8));
    EXPECT_EQ(countEntries(folder), 1);
}

TEST_F(FileUtilsTest, WriteFailsCleanlyWhereNoFileCanBe) {
    EXPECT_FALSE(files->writeStringToFile("x", ""));
    // A path ending in a slash names a folder and leaves no file name to write to.
    EXPECT_FALSE(files->writeStringToFile("x", root + "/out/"));
    writeFile(root + "/blocker", "a file, not a folder");
    // The parent of this path is a regular file, so no folder can be made there, and the file must
    // keep its content.
    EXPECT_FALSE(files->writeStringToFile("x", root + "/blocker/data.xml"));
    EXPECT_EQ(files->getStringFromFile(root + "/blocker"), "a file, not a folder");
}

TEST_F(FileUtilsTest, ResetForgetsRootAndSearchPaths) {
    files->reset();
    EXPECT_EQ(files->getResourceRoot(), "");
    EXPECT_TRUE(files->getSearchPaths().empty());
    // The writable path is never empty, even after a reset; back() needs at least one character.
    EXPECT_EQ(files->getWritablePath().back(), '/');
    EXPECT_EQ(files->fullPathForFilename("both.txt"), "");
}

}  // namespace

// The runner passes the root as given on its command line; full paths must still resolve to themselves.
TEST_F(FileUtilsTest, ARelativeRootGivesAbsolutePathsThatResolveAgain) {
    std::filesystem::path previous = std::filesystem::current_path();
    // The working folder belongs to the whole process, so it is put back before the expectations
    // run. By then a relative result would no longer lead to the file.
    std::filesystem::current_path(std::filesystem::path(root).parent_path());
    // The trailing slash checks that joining does not leave a double slash in the full path.
    files->setResourceRoot(std::filesystem::path(root).filename().string() + "/");
    std::string full = files->fullPathForFilename("both.txt");
    std::filesystem::current_path(previous);
    EXPECT_EQ(full, root + "/res/both.txt");
    EXPECT_EQ(files->fullPathForFilename(full), full);
    EXPECT_EQ(files->getStringFromFile(full), "from res");
}

// A process killed between creating its temporary and renaming it leaves the temporary behind; the next
// successful write of the same file sweeps it, and touches nothing else.
TEST_F(FileUtilsTest, ASuccessfulWriteSweepsItsOwnStaleTemporaries) {
    const std::string save = root + "/save.xml";
    // The three leftovers separate the conditions: the right file with a six-character ending, the
    // right file with a longer ending, and the right ending on another file. Only the first may be
    // removed.
    writeFile(save + ".tmp.Ab12Cd", "half a save");
    writeFile(save + ".tmp.long-name", "not ours");
    writeFile(root + "/other.xml.tmp.Ab12Cd", "another file's");
    ASSERT_TRUE(files->writeStringToFile("whole", save));
    EXPECT_FALSE(std::filesystem::exists(save + ".tmp.Ab12Cd"));
    EXPECT_TRUE(std::filesystem::exists(save + ".tmp.long-name"));
    EXPECT_TRUE(std::filesystem::exists(root + "/other.xml.tmp.Ab12Cd"));
    EXPECT_EQ(files->getStringFromFile(save), "whole");
}
