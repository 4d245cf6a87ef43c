// Set-up of the boot tests: the whole-game fixture (sample pack, empty writable folder, simulated host,
// fresh stores, pinned clock and seed), and a copy of the pack for cases that change its files.
#pragma once

#include <filesystem>
#include <string>

#include "support/GameFixture.h"

namespace boottest {

class BootFixture : public testsupport::GameFixture {
protected:
    // A copy of the sample pack in the writable folder, for cases that change its files.
    std::string copyOfPack() const {
        const std::string pack = writable + "pack/";
        std::filesystem::copy(DEADHOLM_RESOURCES_DIR, pack, std::filesystem::copy_options::recursive);
        return pack;
    }
};

}  // namespace boottest
