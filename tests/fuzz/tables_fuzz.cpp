// The data tables on any text: every table and the level conversations read the same input, and each
// gives its records or stays empty.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "../support/DataTables.h"
#include "FuzzSupport.h"
#include "core/MyData.h"

namespace {

std::filesystem::path input() {
    return fuzz::folders().resources / "input.json";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    // Every table is a link to the one input file, so one write per input feeds them all.
    const std::filesystem::path folder = fuzz::folders().resources;
    std::filesystem::create_directories(folder / "conversation");
    for (const char* table : testsupport::kDataTables)
        std::filesystem::create_symlink(input(), folder / table);
    for (const char* version : {"1", "2", "", "_1"}) {
        std::error_code exists;
        std::filesystem::create_symlink(
            input(), folder / "conversation" / (std::string("level3") + version + ".json"), exists);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile(input(), data, size);
    MyData* tables = MyData::getInstance();
    tables->load();
    tables->loadDataCharacterUpgrade();
    tables->loadDataConversation("conversation", "level", 3);
    for (const char* key : {"", "0", "1", "pistol", "key"}) {
        tables->getDataWeaponDefault(key);
        tables->getDataPlayerDefault(key);
        tables->getDataCoinDefault(key);
        tables->getDataConversationDefault(key);
        tables->resolveText(key);
    }
    MyData::destroyInstance();
    fuzz::endOfInput();
    return 0;
}
