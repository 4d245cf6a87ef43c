// Set-up of the hub screens' tests: a whole game booted with an earlier run's saved progress, and small
// helpers to listen to the sounds played frame by frame, find nodes anywhere below a path and read texts.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Node.h"
#include "engine/testing/TestDriver.h"
#include "host/SimulatedHost.h"
#include "screens/LayerSelectLevel.h"
#include "support/GameFixture.h"

namespace hubtest {

// One effect or music play: the frame it was played in, counted from the start of the listening.
struct Heard {
    int frame;
    std::string file;
    bool operator==(const Heard& other) const { return frame == other.frame && file == other.file; }
};

inline std::ostream& operator<<(std::ostream& out, const Heard& heard) {
    return out << "{" << heard.frame << ", " << heard.file << "}";
}

class HubFixture : public testsupport::GameFixture {
protected:
    // Boots the game with a save file holding what the callback stores.
    template <class Fill>
    void bootWith(Fill fill, float frameWidth = 0, float frameHeight = 0) {
        earlierRun(fill);
        bootGame(frameWidth, frameHeight);
    }

    // Opens a new level map and waits out its fade; returns the map.
    LayerSelectLevel* openMap(int fadeFrames = 30) {
        LayerSelectLevel* map = LayerSelectLevel::create();
        map->replaceScene();
        frames(fadeFrames);
        return runningChild<LayerSelectLevel>();
    }

    // Steps the frames and returns the plays of those frames, numbered from 1.
    std::vector<Heard> listen(int count, const std::string& only = "") {
        std::vector<Heard> heard;
        for (int n = 1; n <= count; ++n) {
            std::size_t before = eng::AudioEngine::getCalls().size();
            driver.step();
            const auto& calls = eng::AudioEngine::getCalls();
            for (std::size_t i = before; i < calls.size(); ++i) {
                if (calls[i].op != "play2d") continue;
                if (!only.empty() && calls[i].file != only) continue;
                heard.push_back({n, calls[i].file});
            }
        }
        return heard;
    }

    // How many times the file was played so far.
    static int plays(const std::string& file) { return playCount(file); }

    static constexpr const char* kMap = "LayerSelectLevel/hud_select_level";
    static std::string mapPath(const std::string& rest) { return std::string(kMap) + "/" + rest; }
    // The level icon of the city shown.
    static std::string levelPath(int level, const std::string& rest = "") {
        return mapPath("map/map/level" + std::to_string(level)) + (rest.empty() ? "" : "/" + rest);
    }
};

}  // namespace hubtest
