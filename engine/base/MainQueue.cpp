// The thread-safe queue of main-thread work.
#include "engine/base/MainQueue.h"

#include <mutex>
#include <thread>
#include <vector>

namespace eng {
namespace MainQueue {

namespace {
std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& queue() {
    static std::vector<std::function<void()>> q;
    return q;
}
std::thread::id& mainId() {
    static std::thread::id id = std::this_thread::get_id();
    return id;
}
}  // namespace

void bindMainThread() {
    std::lock_guard<std::mutex> guard(lock());
    mainId() = std::this_thread::get_id();
}

bool isMainThread() {
    std::lock_guard<std::mutex> guard(lock());
    return mainId() == std::this_thread::get_id();
}

void post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> guard(lock());
    queue().push_back(std::move(fn));
}

void drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> guard(lock());
        batch.swap(queue());
    }
    for (auto& fn : batch) fn();
}

std::size_t pending() {
    std::lock_guard<std::mutex> guard(lock());
    return queue().size();
}

void clear() {
    // Destroyed outside the lock: what a queued function holds may post again when it goes.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> guard(lock());
        dropped.swap(queue());
    }
}

}  // namespace MainQueue
}  // namespace eng
