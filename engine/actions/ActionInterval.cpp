// An action spread over a duration; step() turns elapsed time into update(t) with t in 0..1.
#include "engine/actions/ActionInterval.h"

#include <cmath>

namespace eng {

bool ActionInterval::initWithDuration(float duration) {
    if (!std::isfinite(duration) || duration < 0) return false;
    _duration = duration;
    return true;
}

bool ActionInterval::isDone() const {
    return _done;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
    _done = false;
}

void ActionInterval::step(float dt) {
    if (_done) return;
    _elapsed += dt;
    if (_elapsed + TIME_EPSILON >= _duration) {
        _done = true;
        update(1);
        return;
    }
    update(static_cast<float>(_elapsed / _duration));
}

}  // namespace eng
