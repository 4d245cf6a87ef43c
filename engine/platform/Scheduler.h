// Calls per-frame node updates and keyed timed callbacks.
#pragma once

#include <climits>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace eng {

class Node;

// One update() runs, in this order:
//   1. per-frame node updates, by priority (lower first), equal priority in the order they were scheduled;
//   2. keyed callbacks, in the order they were scheduled.
// Anything scheduled during update() first runs in the next frame; anything unscheduled during update()
// does not run any more. Paused targets are skipped (their timers do not advance).
//
// A keyed callback with interval 0 runs every frame with that frame's dt. With an interval it runs once
// the time since its previous call reaches the interval (at most once per frame) and gets that time; the
// excess carries into the next period. `delay` postpones the first call; after it come `repeat` more calls
// (REPEAT_FOREVER: no end). Targets are not retained; nodes unschedule themselves when they die.
//
// The main-thread queue (engine/base/MainQueue.h) is separate: the director drains it at the start of the
// frame.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Scheduling a node twice keeps one entry with the new priority.
    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;

    // Scheduling an existing (target, key) again replaces its callback and timing. An empty key or a null
    // callback is refused (logged).
    void schedule(const Callback& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const Callback& callback, void* target, float interval, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    // Keyed callbacks and the update of the target.
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    // `paused` above pauses the target as a whole (updates and keyed callbacks).
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    void update(float dt);

private:
    struct UpdateEntry {
        Node* target;
        int priority;
        unsigned long long order;
        bool removed;
    };
    struct Timer {
        Callback callback;
        void* target;
        std::string key;
        float interval;
        float delay;
        unsigned int callsLeft;  // REPEAT_FOREVER: no end
        double phase;            // time towards the next call
        double sinceCall;        // time since the previous call (or since scheduling)
        bool delayDone;
        bool removed;
    };
    void runUpdates(float dt, std::size_t count);
    void runTimers(float dt, std::size_t count);
    // Advances the timer at `index`; false once it has made its last call.
    bool advanceTimer(std::size_t index, float dt);
    Timer* findTimer(const std::string& key, const void* target);
    void insertUpdate(const UpdateEntry& entry);
    // Erases removed entries and files updates scheduled during update(), once no loop is running.
    void compactIfIdle();

    std::vector<UpdateEntry> _updates;       // sorted by (priority, order)
    std::vector<UpdateEntry> _addedUpdates;  // scheduled while the updates were being walked
    std::vector<Timer> _timers;              // in scheduling order
    std::unordered_set<const void*> _paused;
    unsigned long long _nextOrder = 0;
    int _busy = 0;  // nesting of loops over the entries
};

}  // namespace eng
