// Shared set-up of the fuzz targets: a private resource root and writable folder under /tmp (removed at
// exit), a quiet engine log, the main thread bound, and the per-input clean-up that a frame would do.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/MainQueue.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"

namespace fuzz {

// The folders of this process; made once, by the first call.
struct Folders {
    std::filesystem::path root;       // holds both
    std::filesystem::path resources;  // the resource root
    std::filesystem::path writable;   // the writable folder
};

inline void removeFolders();

inline const Folders& folders() {
    static const Folders made = [] {
        Folders f;
        f.root = std::filesystem::temp_directory_path() / ("deadholm-fuzz-" + std::to_string(getpid()));
        f.resources = f.root / "resources";
        f.writable = f.root / "writable";
        std::filesystem::create_directories(f.resources);
        std::filesystem::create_directories(f.writable);
        std::atexit(removeFolders);
        return f;
    }();
    return made;
}

inline void removeFolders() {
    std::error_code ignored;
    std::filesystem::remove_all(folders().root, ignored);
}

// The engine as a target expects it: main thread bound, folders set, the log kept quiet.
inline void setUp() {
    eng::MainQueue::bindMainThread();
    eng::LogRecord::setEcho(false);
    eng::FileUtils::getInstance()->setResourceRoot(folders().resources.string());
    eng::FileUtils::getInstance()->setWritablePath(folders().writable.string() + "/");
}

// What the end of a frame does: queued work runs, pooled references go, and the kept log is emptied so
// that a long run does not grow it.
inline void endOfInput() {
    eng::MainQueue::drain();
    eng::AutoreleasePool::getInstance()->clear();
    eng::LogRecord::clear();
}

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline void writeFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Stops the run with a report when a property that must hold does not (libFuzzer keeps the input).
inline void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace fuzz
