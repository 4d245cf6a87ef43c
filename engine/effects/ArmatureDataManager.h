// The registry of armature data by name: built in code or read from our armature JSON files.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/effects/ArmatureData.h"

namespace eng {

// The JSON form is described in docs/armature-format.md. Everything in a file is checked before anything
// is registered: a file with one fault registers nothing.
class ArmatureDataManager {
public:
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
    static constexpr std::size_t kMaxString = 4096;
    static constexpr std::size_t kMaxArmatures = 256;
    static constexpr std::size_t kMaxBones = 1024;
    static constexpr std::size_t kMaxMovements = 1024;
    static constexpr std::size_t kMaxKeyFrames = 200000;
    static constexpr int kMaxDuration = 1000000;
    static constexpr float kMaxCoordinate = 1e6f;

    static ArmatureDataManager* getInstance();
    // Drops every registered armature and the manager itself; for tests.
    static void destroyInstance();

    // Registers (or replaces) the data under its name; false for an empty name or an inconsistent bone
    // tree (a parent that is not listed before its child, a duplicate bone name).
    bool addArmatureData(const ArmatureData& data);
    // nullptr when no armature has that name.
    const ArmatureData* getArmatureData(const std::string& name) const;
    void removeArmatureData(const std::string& name);
    std::vector<std::string> getArmatureNames() const;

    // Reads a file through FileUtils; false (and one log line naming the fault) when it cannot be read or
    // does not follow the format.
    bool addArmatureFileInfo(const std::string& file);
    // The same from text; `error` gets the reason on failure.
    bool addArmatureJson(const std::string& json, std::string& error);

private:
    ArmatureDataManager() = default;
    std::unordered_map<std::string, ArmatureData> _armatures;
};

}  // namespace eng
