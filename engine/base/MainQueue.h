// Work that other threads hand to the engine's main thread; the director runs it at the start of a frame.
#pragma once

#include <cstddef>
#include <functional>

namespace eng {

namespace MainQueue {

// Marks the calling thread as the main thread. The director does this when it is created.
void bindMainThread();
bool isMainThread();
// Queues the function for the next frame; safe from any thread. An empty function is ignored.
void post(std::function<void()> fn);
// Runs everything queued so far (and what it queues in turn only at the next drain). Main thread only.
void drain();
std::size_t pending();
// Drops everything queued; for tests.
void clear();

}  // namespace MainQueue

}  // namespace eng
