// The golden boots: a cold boot on an empty writable folder, which opens the opening story, and a boot
// after a finished level, which opens the main menu and saves the first-run defaults.
#include "core/SaveLoadData.h"
#include "e2e/golden_run.h"

namespace {

class GoldenBoot : public golden::GoldenRun {};

// In frame 90 the host sends a reply that nothing waits for: the game drops it.
TEST_F(GoldenBoot, ColdBootToTheOpeningStory) {
    expectGolden(
        "boot",
        [this] {
            bootGame();
            frames(60);
        },
        "90 onRewardedVideoAvailabilityChanged {\"available\":true}\n");
}

TEST_F(GoldenBoot, BootAfterAFinishedLevelToTheMainMenu) {
    earlierRun([] { SaveLoadData::saveTotalLevelComplete(1); });
    expectGolden("boot_to_menu", [this] {
        bootGame();
        frames(60);
    });
}

}  // namespace
