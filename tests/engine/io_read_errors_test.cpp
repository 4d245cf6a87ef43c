// Reading a file that fails part-way gives no data instead of ending the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/io/FileUtils.h"

namespace {

TEST(FileReadErrors, AFileThatCannotBeReadGivesNoData) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    // /proc/self/mem opens but its first page cannot be read (EIO).
    ASSERT_TRUE(std::filesystem::exists("/proc/self/mem"));
    EXPECT_TRUE(files->getDataFromFile("/proc/self/mem").empty());
    EXPECT_TRUE(files->getStringFromFile("/proc/self/mem").empty());
    // A folder opens on Linux, and reading it fails with EISDIR.
    EXPECT_TRUE(files->getDataFromFile("/tmp").empty());
}

TEST(FileReadErrors, LargeAndEmptyFilesReadWhole) {
    const std::string path = std::filesystem::temp_directory_path() / "deadholm-read-whole.bin";
    std::string big(300 * 1024 + 7, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31);
    for (const std::string& text : {std::string(), std::string("x"), big}) {
        {
            std::FILE* f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        EXPECT_EQ(eng::FileUtils::getInstance()->getStringFromFile(path), text);
    }
    std::filesystem::remove(path);
}

}  // namespace
