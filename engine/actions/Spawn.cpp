// Runs actions at the same time.
#include "engine/actions/Spawn.h"

#include <algorithm>
#include <new>

#include "engine/scene/Creation.h"

namespace eng {

// Starts all parts together and gives each its own fraction of the elapsed time. _finished marks
// parts that have had their last update, so later updates and stop leave them alone. It is sized
// in startWithTarget, which must therefore run before update.
Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return finishCreation(new (std::nothrow) Spawn(),
                          [&actions](Spawn* s) { return s->initWithActions(actions); });
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions) {
    return create(actions.data());
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        _actions.pushBack(action);
        longest = std::max(longest, action->getDuration());
    }
    return initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : _actions) copies.push_back(action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* action : _actions) {
        FiniteTimeAction* back = action->reverse();
        // One part without a reverse makes the whole spawn irreversible.
        if (!back) return nullptr;
        reversed.push_back(back);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    for (FiniteTimeAction* action : _actions) action->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        // _finished is empty before the first start, so the size check makes an early stop skip
        // the parts.
        if (i < _finished.size() && !_finished[i]) _actions.at(i)->stop();
    }
    _finished.assign(_actions.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = static_cast<double>(t) * getDuration();
    for (std::size_t i = 0; i < _actions.size() && _target; ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* part = _actions.at(i);
        const double length = part->getDuration();
        // With parts of 1 s and 4 s, t = 0.5 is second 2: the short part is finished and the long
        // one gets 2 / 4 = 0.5.
        if (t < 1 && now + TIME_EPSILON < length) {
            part->update(static_cast<float>(now / length));
            continue;
        }
        // Set before update(1): if that call stops this spawn, stop() skips the part, and the call
        // below remains its only stop.
        _finished[i] = true;
        part->update(1);
        part->stop();
    }
}

}  // namespace eng
