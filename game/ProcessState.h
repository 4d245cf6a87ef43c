// Forgetting every process-wide store of the game, as a new process would start.
#pragma once

class ProcessState {
public:
    // Destroys every singleton and resets every process-wide global of the game and its services (the
    // settings go back to the build's), and the engine stores that the game fills (key-value store, sprite
    // frames, textures, armatures, archive key, audio, HTTP transfers under way, the URLs opened, the map
    // reader's last failure, the designer files kept parsed). The director is left to the caller, which may
    // still need it while it lets go of what it holds; files on disk stay. A runner or test that changes
    // settings does so after this call.
    //
    // Singletons here share one shape: getInstance() (AnalyticsManager::shared) makes the instance on
    // first use, destroyInstance() drops it; classes that keep only static state have reset().
    static void forgetAll();
};
