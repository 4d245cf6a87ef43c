// Runs an action again and again until stopped.
#include "engine/actions/RepeatForever.h"

#include <new>

#include "engine/scene/Creation.h"

namespace eng {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return finishCreation(new (std::nothrow) RepeatForever(),
                          [action](RepeatForever* r) { return r->initWithAction(action); });
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) return false;
    _inner = action;
    return initWithDuration(action->getDuration());
}

RepeatForever* RepeatForever::clone() const {
    return create(_inner->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* back = _inner->reverse();
    return back ? create(back) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!_target) return;
    _inner->step(dt);
    if (!_target || !_inner->isDone()) return;
    const double carry = static_cast<double>(_inner->getElapsed()) - _inner->getDuration();
    _inner->stop();
    _inner->startWithTarget(_target);
    // Only a real remainder starts the next round in this frame; float noise would make it random.
    if (carry > TIME_EPSILON) _inner->step(static_cast<float>(carry));
}

}  // namespace eng
