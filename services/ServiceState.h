// Forgetting the process-wide state of the services, as a new process would start.
#pragma once

class ServiceState {
public:
    // Drops every service singleton (each comes back fresh from its getInstance, the ads manager
    // announcing its ids again), empties the reply registry, and puts the settings back to the build's.
    // Transfers under way are not touched: that is the engine's HTTP client, which the game's own
    // ProcessState::forgetAll also resets.
    static void forgetAll();
};
