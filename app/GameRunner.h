// Runs the game (or, until one is registered, an empty scene) headless for a number of frames.
#pragma once

#include <functional>
#include <memory>
#include <string>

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

// Checks the folders first (with a game registered, the resources must hold a resource pack; the writable
// path must be a folder or creatable; a road wants a writable folder without a save unless it is to go
// on with it), then points the file utilities at them, pins the clock (at --clock, else at the wall time
// of the start; either way it then moves 1/60 s a frame) and the seed when asked, makes the delegate
// (which installs the simulated host), schedules the host script, starts the delegate (GL attributes,
// then applicationDidFinishLaunching) or the empty scene, and runs the frames (fewer when the director
// ends), reporting the running scene's class and its children (by name, or by class when they have none)
// whenever they change unless quiet. The director is left as the last frame left it. Returns 0; 1 when
// the start-up fails; 2, before the game starts, when a folder or the host script cannot be used, and
// when the map of --level cannot be read. Every refusal and failure is reported on standard error.
int runGame(const RunnerOptions& options);

// One line on standard error, marked as the runner's: "deadholm: error: <text>".
void reportRunError(const std::string& text);
