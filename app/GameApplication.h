// Plugs the game's application delegate into the desktop runner, with the simulated host beside it.
#pragma once

// Registers the game's delegate as the runner's application: making it installs the simulated host,
// which then answers once after every frame. The runner's main and the tests that run it call this.
void registerGame();
