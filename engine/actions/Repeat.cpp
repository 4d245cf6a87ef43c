// Runs an action a number of times.
#include "engine/actions/Repeat.h"

#include <new>

#include "engine/scene/Creation.h"

namespace eng {

// Plays the inner action _times times by turning t into seconds and then into a fraction of the
// current round. _round and _innerRunning keep the position between updates, and one long update
// may finish several rounds.
Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return finishCreation(new (std::nothrow) Repeat(),
                          [action, times](Repeat* r) { return r->initWithAction(action, times); });
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action) return false;
    _inner = action;
    _times = times;
    return initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
}

Repeat* Repeat::clone() const {
    return create(_inner->clone(), _times);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = _inner->reverse();
    return back ? create(back, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _round = 0;
    _innerRunning = false;
}

void Repeat::stop() {
    // Finished rounds were already stopped in update, so only an open round needs it here.
    if (_innerRunning) _inner->stop();
    _innerRunning = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const double length = _inner->getDuration();
    const double now = static_cast<double>(t) * getDuration();
    while (_round < _times && _target) {
        if (!_innerRunning) {
            _inner->startWithTarget(_target);
            _innerRunning = true;
        }
        const double roundStart = length * _round;
        // For a 2 s action run 3 times, t = 0.5 is second 3: round 0 is finished with update(1),
        // then round 1 gets (3 − 2) / 2 = 0.5. At t = 1 the remaining rounds are all finished,
        // whatever the rounding.
        if (t < 1 && now + TIME_EPSILON < roundStart + length) {
            _inner->update(static_cast<float>((now - roundStart) / length));
            return;
        }
        _inner->update(1);
        if (!_target) return;  // the inner action stopped this one (and with it the inner action)
        _inner->stop();
        _innerRunning = false;
        ++_round;
    }
}

}  // namespace eng
