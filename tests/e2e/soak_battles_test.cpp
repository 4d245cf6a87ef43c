// Soak: seeded battles on every sample map under random input (touches anywhere, on the controls and on the
// buttons shown; keys, the back key most; host replies well formed or not at random frames), each played to
// a win, a loss, a way out of the battle or a cap on game time of its own. Every frame must advance the
// director, every frame the battle plays must advance its own frame counter, and the save file must load
// after every battle and in a new process at the end.
//
// 204 battles in all (17 on each of the twelve maps); DEADHOLM_SOAK_BATTLES=N plays about N instead.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "battle/Hud.h"
#include "battle/LayerGameOver.h"
#include "battle/LayerGamePlay.h"
#include "battle/LayerWinGame.h"
#include "battle/Level.h"
#include "battle/MainGame.h"
#include "battle/NodeConversation.h"
#include "battle/Player.h"
#include "core/SaveLoadData.h"
#include "core/SaveXml.h"
#include "engine/platform/Director.h"
#include "engine/testing/SceneDescription.h"
#include "players/AutoPlayer.h"
#include "screens/LayerQuestion.h"
#include "support/GameFixture.h"
#include "support/RandomInput.h"

namespace {

struct SoakMap {
    const char* name;  // for the test's name
    int level;
    const char* version;  // the map version saved before the level is built
};

// Every map under resources/maps/.
const SoakMap kMaps[] = {
    {"map1", 1, "1"}, {"map2", 2, "2"}, {"map3", 3, "3"},    {"map3_1", 3, "3_1"},
    {"map4", 4, "4"}, {"map5", 5, "5"}, {"map6", 6, "6"},    {"map7", 7, "7"},
    {"map8", 8, "8"}, {"map9", 9, "9"}, {"map10", 10, "10"}, {"map11", 11, "11"},
};
const int kMapCount = sizeof kMaps / sizeof kMaps[0];
const int kDefaultBattles = 204;

// Game time per battle: its own cap, from 30 seconds to two minutes, sized so that the whole soak stays near
// a minute under the sanitizers.
const int kShortestCap = 30 * 60;
const int kLongestCap = 120 * 60;

int battlesPerMap() {
    int total = kDefaultBattles;
    if (const char* text = std::getenv("DEADHOLM_SOAK_BATTLES")) {
        const int asked = std::atoi(text);
        if (asked > 0) total = asked;
    }
    return (total + kMapCount - 1) / kMapCount;
}

enum Outcome { kWon, kLost, kLeft, kCapped, kOutcomes };
const char* const kOutcomeNames[kOutcomes] = {"won", "lost", "left", "capped"};

// What the frame's update would do with the battle: play it (advancing its counter), or hold it. A
// confirmation dialog comes over the pause screen, and once answered it stops the battle until the scene
// changes.
bool plays(const MainGame* game) {
    if (!game || game->ended || !game->started || !game->player || game->player->hp <= 0) return false;
    if (game->conversation && game->conversation->isVisible()) return false;
    return !game->isHeld() && !LayerQuestion::have();
}

class SoakTest : public testsupport::GameFixture, public ::testing::WithParamInterface<SoakMap> {
protected:
    struct Tally {
        int outcomes[kOutcomes] = {};
        long framesPlayed = 0;
    };

    // One battle from whatever screen is running: built as the briefing's go builds it (or, one time in
    // four, with the briefing shown inside the battle), then random input until it is decided, and some
    // more on the end screen. One time in three the scripted player plays too, under the noise, so that
    // wins and the win screen get their share.
    Outcome playOne(const SoakMap& map, unsigned int seed, Tally& tally) {
        SaveLoadData::saveMapVersion(map.level, map.version);
        eng::TestDriver::pinRandomSeed(seed);
        testsupport::RandomInput input(seed);
        AutoPlayer player;
        const bool assisted = seed % 3 == 1;
        const unsigned int spread = seed * 2654435761u;
        const int cap = kShortestCap + static_cast<int>(spread % (kLongestCap - kShortestCap));
        const int endFrames = 60 + static_cast<int>(spread / 7 % 240);
        LayerGamePlay* battle = LayerGamePlay::create();
        const bool briefing = seed % 4 == 0 && map.level != 1;
        battle->newGame(Level::create(map.level), briefing);
        battle->replaceScene();
        if (!briefing) battle->start();

        eng::Director* director = eng::Director::getInstance();
        Outcome outcome = kCapped;
        int framesRun = 0;
        int endLeft = -1;  // frames still played after the decision
        for (int n = 0; n < cap && endLeft != 0; ++n, ++framesRun) {
            LayerGamePlay* before = LayerGamePlay::current();
            MainGame* game = before ? before->game : nullptr;
            const bool shouldPlay = plays(game);
            const int counter = countUpdateType;
            const unsigned long long total = director->getTotalFrames();
            driver.step();
            EXPECT_EQ(director->getTotalFrames(), total + 1)
                << map.name << " seed " << seed << " frame " << n;
            if (shouldPlay && LayerGamePlay::current() == before && plays(game)) {
                ++tally.framesPlayed;
                if (countUpdateType == counter) {
                    ADD_FAILURE() << map.name << " seed " << seed << ": the battle did not advance in frame "
                                  << n << " (" << eng::describeRunningScene() << ")";
                    return kCapped;
                }
            }
            if (endLeft > 0) {
                --endLeft;
            } else if (LayerWinGame::have() || LayerGameOver::have()) {
                outcome = LayerWinGame::have() ? kWon : kLost;
                endLeft = endFrames;
                player.releaseAll();
            } else if (!LayerGamePlay::current() && n > 30) {
                // Quit to the level map or the menu (a replay builds a new battle and goes on).
                outcome = kLeft;
                break;
            }
            if (assisted && endLeft < 0) player.step();
            input.step(driver);
        }
        input.releaseAll(driver);
        if (std::getenv("DEADHOLM_SOAK_VERBOSE"))
            std::printf("  %s seed %u: %s after %d frames, %d touches, %d keys, %d replies\n", map.name, seed,
                        kOutcomeNames[outcome], framesRun, input.touches, input.keys, input.replies);
        // The end screen's count-up and its save; then the save file must read back whole.
        driver.step(90);
        expectSaveFileLoads(map, seed);
        ++tally.outcomes[outcome];
        return outcome;
    }

    void expectSaveFileLoads(const SoakMap& map, unsigned int seed) {
        ASSERT_TRUE(SaveXml::isXMLFileExist()) << map.name << " seed " << seed;
        const auto entries = SaveXml::LoadAll();
        EXPECT_FALSE(entries.empty()) << map.name << " seed " << seed << ": the save file reads empty";
        EXPECT_TRUE(SaveXml::getLastQuarantinePath().empty())
            << map.name << " seed " << seed << ": the save file was unreadable and moved aside";
    }
};

TEST_P(SoakTest, RandomBattlesNeverCrashStallOrLeaveAnUnreadableSave) {
    const SoakMap& map = GetParam();
    bootGame();
    Tally tally;
    const int battles = battlesPerMap();
    unsigned int firstSeed = 0;
    for (int i = 0; i < kMapCount; ++i) {
        if (std::string(kMaps[i].name) == map.name) firstSeed = 1000u * static_cast<unsigned int>(i + 1);
    }
    for (int b = 0; b < battles && !HasFailure(); ++b)
        playOne(map, firstSeed + static_cast<unsigned int>(b), tally);
    std::printf("soak %s: %d battles, %d won, %d lost, %d left, %d capped, %ld frames played\n", map.name,
                battles, tally.outcomes[kWon], tally.outcomes[kLost], tally.outcomes[kLeft],
                tally.outcomes[kCapped], tally.framesPlayed);
    EXPECT_GT(tally.framesPlayed, 0) << "random input never got a battle going";

    // As the next process would find it: every key of the file in the store.
    const std::size_t keys = SaveXml::LoadAll().size();
    newProcess();
    SaveLoadData::LoadAll();
    EXPECT_TRUE(SaveXml::getLastQuarantinePath().empty());
    EXPECT_EQ(SaveXml::LoadAll().size(), keys);
    EXPECT_FALSE(SaveLoadData::loadWeaponSelected(1).empty()) << "the gun slots are in the save file";
}

INSTANTIATE_TEST_SUITE_P(EveryMap, SoakTest, ::testing::ValuesIn(kMaps),
                         [](const ::testing::TestParamInfo<SoakMap>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
