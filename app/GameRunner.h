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

// Points the file utilities at the options' folders, starts the delegate (GL attributes, then
// applicationDidFinishLaunching) or the empty scene, and runs the frames (fewer when the director ends),
// reporting the running scene's class and children whenever they change unless quiet. The director is
// left as the last frame left it. Returns 0, or 1 when the start-up fails.
int runGame(const RunnerOptions& options);
