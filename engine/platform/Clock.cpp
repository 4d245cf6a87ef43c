// The engine's clock: wall time and steady time, which tests can pin and move by hand.
#include "engine/platform/Clock.h"

#include <chrono>
#include <cmath>
#include <mutex>

namespace eng {

namespace {

// Both clocks read either the system or a pair of pinned values, chosen by one flag under one
// lock. pin and advance change those values, and time, utcTime and localTime all derive from now,
// so they follow the pin as well. Callers must not hold the lock when calling now, since the mutex
// is not recursive.
struct State {
    std::mutex lock;
    bool pinned = false;
    double now = 0;
    double steady = 0;
};

State& state() {
    static State s;
    return s;
}

double systemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double systemSteady() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

double Clock::now() {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.pinned ? s.now : systemNow();
}

double Clock::steady() {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.pinned ? s.steady : systemSteady();
}

std::time_t Clock::time() {
    // floor rounds down before 1970 too: -0.5 gives -1, where a bare cast would give 0.
    return static_cast<std::time_t>(std::floor(now()));
}

std::tm Clock::utcTime() {
    const std::time_t t = time();
    std::tm out{};
    gmtime_r(&t, &out);
    return out;
}

std::tm Clock::localTime() {
    const std::time_t t = time();
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

void Clock::pin(double epochSeconds) {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // Only the first pin samples steady time; pinning again moves now and leaves steady unchanged.
    if (!s.pinned) s.steady = systemSteady();
    s.pinned = true;
    s.now = epochSeconds;
}

void Clock::unpin() {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.pinned = false;
}

bool Clock::isPinned() {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.pinned;
}

void Clock::advance(double seconds) {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // Written as a negated comparison so that NaN is refused along with negative amounts.
    if (!s.pinned || !(seconds >= 0)) return;
    s.now += seconds;
    s.steady += seconds;
}

}  // namespace eng
