// Steps the running actions of every node once per frame.
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/RefContainers.h"
#include "engine/base/detail/ScopedCount.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {}  // namespace

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

// The scan makes one action object run on one target at a time: a second add is logged and
// dropped. Passing paused as false leaves an already paused target paused.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager::addAction: null action or target ignored");
        return;
    }
    for (const Entry& e : _entries) {
        if (e.action == action) {
            log("ActionManager::addAction: action already running; ignored");
            return;
        }
    }
    action->retain();
    _entries.push_back({action, target});
    if (paused) _paused.insert(target);
    // Runs last, when the entry is already retained and listed, so a removal made from inside
    // startWithTarget finds it.
    action->startWithTarget(target);
}

// Empties the slot but leaves it in the vector, so indices held by running loops stay valid. The
// slot is cleared before stop(), so a nested removal from there skips it and the action is stopped
// and released only once.
void ActionManager::removeAt(std::size_t index) {
    Action* action = _entries[index].action;
    if (!action) return;
    _entries[index].action = nullptr;
    action->stop();
    action->release();
}

// The erase keeps the remaining entries in order, which is the order they step in: [A, null, B]
// becomes [A, B].
void ActionManager::compactIfIdle() {
    if (_busy > 0) return;
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.action; }),
                   _entries.end());
}

template <class Match>
void ActionManager::removeWhere(Removal removal, Match match) {
    {
        // Keeps entries in place while the loop runs; only the outermost call erases them.
        ScopedCount busy(_busy);
        // The size is read again on each pass, so entries appended by a stop() are examined too.
        // The null test comes first because the tag matchers dereference the action.
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (!_entries[i].action || !match(_entries[i])) continue;
            removeAt(i);
            if (removal == Removal::FirstMatch) break;
        }
    }
    // The inner block has ended, so this call's own count is gone. Inside update() the count is
    // still 1 here, and the erasing is left to update().
    compactIfIdle();
}

void ActionManager::removeAction(Action* action) {
    removeWhere(Removal::FirstMatch, [action](const Entry& e) { return e.action == action; });
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    removeWhere(Removal::FirstMatch,
                [tag, target](const Entry& e) { return e.target == target && e.action->getTag() == tag; });
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    removeWhere(Removal::EveryMatch,
                [tag, target](const Entry& e) { return e.target == target && e.action->getTag() == tag; });
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    removeWhere(Removal::EveryMatch, [target](const Entry& e) { return e.target == target; });
}

void ActionManager::removeAllActions() {
    removeWhere(Removal::EveryMatch, [](const Entry&) { return true; });
}

// The pointer returned is not retained for the caller.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& e : _entries) {
        if (e.action && e.target == target && e.action->getTag() == tag) return e.action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<std::size_t>(std::count_if(_entries.begin(), _entries.end(), [target](const Entry& e) {
        return e.action && e.target == target;
    }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.action != nullptr; }));
}

// The visitor must not add or remove actions: this loop does not raise _busy, so the vector could
// change under it.
void ActionManager::forEachAction(const std::function<void(const Action&, const Node&)>& visit) const {
    for (const Entry& e : _entries) {
        if (e.action && e.target) visit(*e.action, *e.target);
    }
}

// The mark is not counted: one resumeTarget undoes any number of pauses. It also outlasts the
// target's actions.
void ActionManager::pauseTarget(Node* target) {
    _paused.insert(target);
}

void ActionManager::resumeTarget(Node* target) {
    _paused.erase(target);
}

bool ActionManager::isTargetPaused(const Node* target) const {
    return _paused.count(target) != 0;
}

void ActionManager::forgetTarget(Node* target) {
    removeAllActionsFromTarget(target);
    // Marks are keyed by address, so one left behind would pause a later node allocated at the
    // same place.
    _paused.erase(target);
}

void ActionManager::update(float dt) {
    {
        ScopedCount busy(_busy);
        const std::size_t count = _entries.size();  // actions added from here on wait for the next frame
        for (std::size_t i = 0; i < count; ++i) {
            // A copy, because step() may add actions and reallocate the vector.
            const Entry entry = _entries[i];
            // Checked per entry, so a pause made by an earlier action already holds in this frame.
            if (!entry.action || _paused.count(entry.target)) continue;
            // These references keep the action and its node alive if step() removes either of
            // them.
            RefPtr<Action> holdAction(entry.action);
            RefPtr<Node> holdTarget(entry.target);
            entry.action->step(dt);
            // An action removed during its own step has a null slot by now, so it is not stopped
            // again.
            if (_entries[i].action == entry.action && entry.action->isDone()) removeAt(i);
        }
    }
    compactIfIdle();
}

}  // namespace eng
