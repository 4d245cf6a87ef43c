// Runs the game (or, until one is registered, an empty scene) headless for a number of frames.
#pragma once

#include <functional>
#include <memory>

#include "app/RunnerOptions.h"
#include "engine/platform/Application.h"

using ApplicationFactory = std::function<std::unique_ptr<eng::Application>()>;

// The seam for the game: the factory that makes its application delegate. Without one the runner shows an
// empty scene in a 1280x720 view.
void registerApplicationFactory(ApplicationFactory factory);
// Called once after every frame the runner runs, outside the frame (the simulated host's tick).
void registerAfterFrame(std::function<void()> afterFrame);

// A scripted player called once after every frame, after the scene report; returning false ends the run.
void registerFramePlayer(std::function<bool()> player);

// Points the file utilities at the options' folders, pins the clock and the seed when asked, makes the
// delegate (which installs the simulated host), schedules the host script, starts the delegate (GL
// attributes, then applicationDidFinishLaunching) or the empty scene, and runs the frames (fewer when the
// director ends), reporting the running scene's class and its children (by name, or by class when they
// have none) whenever they change unless quiet. The director is left as the last frame left it. Returns
// 0, 1 when the start-up fails, 2 when the host script cannot be used.
int runGame(const RunnerOptions& options);
