// Plugs the game's application delegate into the desktop runner, with the simulated host beside it.
#include "app/GameApplication.h"

#include <memory>

#include "app/GameRunner.h"
#include "game/AppDelegate.h"
#include "host/SimulatedHost.h"

namespace {

std::unique_ptr<eng::Application> makeGame() {
    // The host layer answers the game's messages; its scripted replies count the frames it is ticked,
    // once after every frame.
    host::SimulatedHost::install();
    registerAfterFrame([] { host::SimulatedHost::tick(); });
    return std::unique_ptr<eng::Application>(new AppDelegate());
}

}  // namespace

void registerGame() {
    registerApplicationFactory(makeGame);
}
