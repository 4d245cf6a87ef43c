// Helpers of the core tests: temporary folders, whole-file reads and writes, child processes, a full disk.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/SaveLoadData.h"
#include "core/SaveXml.h"
#include "engine/io/FileUtils.h"

namespace coretest {

inline std::string makeTempDir(const char* tag = "core") {
    std::string pattern = std::string("/tmp/deadholm-") + tag + "-XXXXXX";
    char* dir = ::mkdtemp(&pattern[0]);
    return dir ? std::string(dir) + "/" : std::string();
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Points the save store at a fresh writable folder, as a new process on that folder would see it.
inline void useWritableFolder(const std::string& folder) {
    SaveXml::destroyInstance();
    SaveLoadData::reset();
    eng::FileUtils::getInstance()->setWritablePath(folder);
}

// Runs fn in a forked child (a process of its own with fresh singletons) and gives its exit code.
inline int runInChild(const std::function<int()>& fn) {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(fn());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Makes every later write of this process beyond the given file size fail (EFBIG), as a full disk would,
// also for root; RLIM_INFINITY lifts the limit again. Meant for forked children.
inline bool limitFileSize(rlim_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    limit.rlim_cur = bytes;
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// The names of the folder's entries, sorted.
inline std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A test of the save store on a fresh writable folder of its own; `path` is the save file's. The folder is
// removed afterwards, with the store forgotten.
class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = makeTempDir("save");
        ASSERT_FALSE(folder.empty());
        useWritableFolder(folder);
        path = folder + "com_ra_vav.xml";
    }
    void TearDown() override {
        useWritableFolder(folder);
        SaveXml::destroyInstance();
        std::filesystem::remove_all(folder);
    }

    std::string folder;
    std::string path;
};

}  // namespace coretest
