// The engine's clock: wall time and steady time, which tests can pin and move by hand.
#pragma once

#include <ctime>

namespace eng {

// Thread-safe. Pinned, both clocks stand still except through advance() (the test driver advances them by
// each frame's dt).
class Clock {
public:
    // Seconds since 1970-01-01 UTC.
    static double now();
    // Seconds of a monotonic clock (any origin).
    static double steady();
    // now() truncated, as time() would give.
    static std::time_t time();
    // now() broken down in UTC and in the local time zone.
    static std::tm utcTime();
    static std::tm localTime();

    // Fixes now() at the given epoch seconds (steady() keeps its current reading).
    static void pin(double epochSeconds);
    static void unpin();
    static bool isPinned();
    // Moves both pinned clocks forward; ignored when not pinned or for a negative amount.
    static void advance(double seconds);
};

}  // namespace eng
