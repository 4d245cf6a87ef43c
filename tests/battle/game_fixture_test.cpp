// The whole-game fixture boots the sample pack the same way every time.
#include <cstdlib>
#include <cstring>

#include "engine/platform/Clock.h"
#include "screens/LayerMenu.h"
#include "screens/LayerStory.h"
#include "support/GameFixture.h"

namespace {

// Boots the game and checks what is left behind: the running screen and clock reading after one
// boot, and the std::rand sequence after two boots separated by freshStart.
class GameFixtureTest : public testsupport::GameFixture {};

TEST_F(GameFixtureTest, BootsAnEmptySaveIntoTheStoryWithAPinnedClock) {
    bootGame();
    EXPECT_NE(runningChild<LayerStory>(), nullptr);
    EXPECT_EQ(runningChild<LayerMenu>(), nullptr);
    // Both bounds are strict, so a clock still standing exactly at kPinnedEpoch fails, as does one
    // 60 past it.
    EXPECT_GT(eng::Clock::now(), kPinnedEpoch);
    EXPECT_LT(eng::Clock::now(), kPinnedEpoch + 60);
}

TEST_F(GameFixtureTest, TwoBootsDrawTheSameRandomNumbersAfterwards) {
    bootGame();
    // Braced initialisers run left to right, so the array holds the draws in sequence order.
    int first[3] = {std::rand(), std::rand(), std::rand()};
    freshStart();
    bootGame();
    int second[3] = {std::rand(), std::rand(), std::rand()};
    EXPECT_EQ(0, std::memcmp(first, second, sizeof first));
}

}  // namespace
