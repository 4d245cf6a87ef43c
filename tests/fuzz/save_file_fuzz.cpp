// The save-file reader on any bytes: the values it gives back decode or read as missing, a file that
// does not parse is moved aside and a fresh one takes its place, and a save after it reads back.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "FuzzSupport.h"
#include "core/SaveLoadData.h"
#include "core/SaveXml.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SaveXml::destroyInstance();
    SaveLoadData::reset();
    SaveXml::initXMLFilePath();
    fuzz::writeFile(SaveXml::getXMLFilePath(), data, size);
    // The copy moved aside by the last input is gone (below), so one here is this input's.
    const std::string aside = SaveXml::getXMLFilePath() + ".bad";
    SaveLoadData::LoadAll();
    const bool startedAfresh = std::filesystem::exists(aside);
    SaveLoadData::loadTotalCoin();
    SaveLoadData::loadcurrentLevel();
    SaveLoadData::loadWeaponSelected(0);
    SaveLoadData::loadMapVersion(1, "1");
    SaveLoadData::saveTotalCoin(1234);
    SaveLoadData::saveAll();
    SaveLoadData::reset();
    SaveLoadData::LoadAll();
    // A file that was moved aside was replaced by a fresh one, and what is saved into it reads back.
    if (startedAfresh) fuzz::require(SaveLoadData::loadTotalCoin() == 1234);
    // The moved-aside copies would fill the folder over a long run.
    for (const char* suffix : {".bad", ".bad1"}) {
        std::error_code ignored;
        std::filesystem::remove(SaveXml::getXMLFilePath() + suffix, ignored);
    }
    SaveXml::destroyInstance();
    SaveLoadData::reset();
    fuzz::endOfInput();
    return 0;
}
