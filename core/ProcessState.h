// Forgetting every process-wide store of the game, as a new process would start.
#pragma once

class ProcessState {
public:
    // Destroys every singleton and resets every process-wide global of the game and its services, and the
    // engine stores that the game fills (sprite frames, audio). The director is left to the caller, which
    // may still need it while it lets go of what it holds; files on disk stay.
    static void forgetAll();
};
