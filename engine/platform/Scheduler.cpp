// Calls per-frame node updates and keyed timed callbacks.
#include "engine/platform/Scheduler.h"

#include <algorithm>

#include "engine/base/RefContainers.h"
#include "engine/base/detail/ScopedCount.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

// Float frame times add up with tiny errors; a call due within this much counts as due.
constexpr double kDueEpsilon = 1e-5;

}  // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    if (!target) return;
    // This has to precede adding the new entry, since it marks every entry of the target as
    // removed. Rescheduling also takes a fresh order number, which puts the node behind others of
    // equal priority.
    unscheduleUpdate(target);
    const UpdateEntry entry{target, priority, _nextOrder++, false};
    // Inserting into _updates during a walk would shift entries under the running index, so new
    // ones wait in _addedUpdates until compactIfIdle.
    if (_busy > 0) {
        _addedUpdates.push_back(entry);
    } else {
        insertUpdate(entry);
    }
    // Passing false does not lift a pause that is already set; only resumeTarget does.
    if (paused) _paused.insert(target);
}

void Scheduler::insertUpdate(const UpdateEntry& entry) {
    auto at = std::upper_bound(
        _updates.begin(), _updates.end(), entry, [](const UpdateEntry& l, const UpdateEntry& r) {
            return l.priority != r.priority ? l.priority < r.priority : l.order < r.order;
        });
    _updates.insert(at, entry);
}

// Entries are only marked here and erased once no loop runs. The loops test the mark before each
// call, so a node unscheduled by an earlier callback is skipped in the same frame.
void Scheduler::unscheduleUpdate(Node* target) {
    for (UpdateEntry& e : _updates) {
        if (e.target == target) e.removed = true;
    }
    for (UpdateEntry& e : _addedUpdates) {
        if (e.target == target) e.removed = true;
    }
    compactIfIdle();
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    auto live = [target](const UpdateEntry& e) { return e.target == target && !e.removed; };
    return std::any_of(_updates.begin(), _updates.end(), live) ||
           std::any_of(_addedUpdates.begin(), _addedUpdates.end(), live);
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) {
    for (Timer& t : _timers) {
        if (!t.removed && t.target == target && t.key == key) return &t;
    }
    return nullptr;
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback || key.empty()) {
        log("Scheduler::schedule: a callback and a key are needed; ignored");
        return;
    }
    // The replacement is appended as a new timer, so its timing starts from zero and it runs after
    // the timers already listed. findTimer ignores marked entries, which leaves one live timer per
    // target and key.
    if (Timer* old = findTimer(key, target)) old->removed = true;
    // A repeat of 2 gives three calls in callsLeft. For UINT_MAX the addition would wrap to 0, so
    // it counts as endless too.
    const bool forever = repeat >= REPEAT_FOREVER;
    Timer timer{callback,
                target,
                key,
                interval > 0 ? interval : 0,
                delay > 0 ? delay : 0,
                forever ? REPEAT_FOREVER : repeat + 1,
                0,
                0,
                !(delay > 0),
                false};
    _timers.push_back(std::move(timer));
    if (paused) _paused.insert(target);
    compactIfIdle();
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, REPEAT_FOREVER, 0, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* timer = findTimer(key, target)) timer->removed = true;
    compactIfIdle();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(_timers.begin(), _timers.end(),
                       [&](const Timer& t) { return !t.removed && t.target == target && t.key == key; });
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (Timer& t : _timers) {
        if (t.target == target) t.removed = true;
    }
    // The pointer is only compared, not dereferenced, so the target need not be a node. This call
    // also compacts the timers marked above.
    unscheduleUpdate(static_cast<Node*>(target));
}

void Scheduler::unscheduleAll() {
    for (Timer& t : _timers) t.removed = true;
    for (UpdateEntry& e : _updates) e.removed = true;
    for (UpdateEntry& e : _addedUpdates) e.removed = true;
    compactIfIdle();
}

// Pauses do not nest: one resumeTarget lifts any number of them. The target needs no scheduled
// entry.
void Scheduler::pauseTarget(void* target) {
    _paused.insert(target);
}

void Scheduler::resumeTarget(void* target) {
    _paused.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    return _paused.count(target) != 0;
}

void Scheduler::update(float dt) {
    {
        ScopedCount busy(_busy);
        runUpdates(dt, _updates.size());  // updates scheduled meanwhile go to _addedUpdates
        runTimers(dt, _timers.size());    // timers scheduled meanwhile are appended past the count
    }
    compactIfIdle();
}

void Scheduler::runUpdates(float dt, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const UpdateEntry entry = _updates[i];
        if (entry.removed || _paused.count(entry.target)) continue;
        // Keeps the node alive if its own update drops the last other reference to it.
        RefPtr<Node> hold(entry.target);
        entry.target->update(dt);
    }
}

void Scheduler::runTimers(float dt, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (_timers[i].removed || _paused.count(_timers[i].target)) continue;
        if (!advanceTimer(i, dt)) _timers[i].removed = true;
    }
}

bool Scheduler::advanceTimer(std::size_t index, float dt) {
    Timer& timer = _timers[index];
    timer.phase += dt;
    timer.sinceCall += dt;
    const double due = timer.delayDone ? timer.interval : timer.delay;
    if (timer.phase + kDueEpsilon < due) return true;
    timer.delayDone = true;
    // The epsilon can let a call through slightly early, hence the floor at zero. After a long
    // frame the excess may exceed the interval; it is then worked off by one call per frame.
    timer.phase = timer.interval > 0 ? std::max(0.0, timer.phase - due) : 0;
    const auto passed = static_cast<float>(timer.sinceCall);
    timer.sinceCall = 0;
    if (timer.callsLeft != REPEAT_FOREVER) --timer.callsLeft;
    // All changes to the timer are finished before the callback, because scheduling from inside it
    // can reallocate _timers and leave the reference dangling.
    const bool more = timer.callsLeft > 0;
    const Callback callback = timer.callback;  // the vector may grow while it runs
    callback(passed);
    return more;
}

void Scheduler::compactIfIdle() {
    // Erasing during a walk would move entries under the loop's index and make its count wrong.
    if (_busy > 0) return;
    auto removedUpdate = [](const UpdateEntry& e) { return e.removed; };
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), removedUpdate), _updates.end());
    // Entries both added and unscheduled during the same update are dropped here without ever
    // running.
    for (const UpdateEntry& e : _addedUpdates) {
        if (!e.removed) insertUpdate(e);
    }
    _addedUpdates.clear();
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](const Timer& t) { return t.removed; }),
                  _timers.end());
}

}  // namespace eng
