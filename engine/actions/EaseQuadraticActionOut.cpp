// Eases an action out: fast start, slow end, f(t) = 1 − (1 − t)².
#include "engine/actions/EaseQuadraticActionOut.h"

#include <new>

#include "engine/scene/Creation.h"

namespace eng {

// Wraps an inner action and bends the time it sees. Start and stop are passed on to the inner
// action, update hands it the eased t, and the wrapper takes over the inner duration once, at
// init.
EaseQuadraticActionOut* EaseQuadraticActionOut::create(ActionInterval* action) {
    return finishCreation(new (std::nothrow) EaseQuadraticActionOut(),
                          [action](EaseQuadraticActionOut* e) { return e->initWithAction(action); });
}

bool EaseQuadraticActionOut::initWithAction(ActionInterval* action) {
    if (!action) return false;
    _inner = action;
    return initWithDuration(action->getDuration());
}

EaseQuadraticActionOut* EaseQuadraticActionOut::clone() const {
    return create(_inner->clone());
}

void EaseQuadraticActionOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void EaseQuadraticActionOut::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void EaseQuadraticActionOut::update(float t) {
    // At t = 0.5 the inner action gets 1 − 0.5·0.5 = 0.75. The curve turns back past 1, so larger
    // values are held at 1.
    _inner->update(t >= 1 ? 1.0f : ease(t));
}

}  // namespace eng
