// Changes a node's opacity to a value.
#include "engine/actions/FadeTo.h"

#include <new>

#include "engine/scene/Creation.h"
#include "engine/scene/Node.h"

namespace eng {

// Stores the target opacity at init, reads the node's current opacity when started, and blends
// between the two on each update.
FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return finishCreation(new (std::nothrow) FadeTo(),
                          [&](FadeTo* a) { return a->initWithDuration(duration, opacity); });
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    _to = opacity;
    return ActionInterval::initWithDuration(duration);
}

FadeTo* FadeTo::clone() const {
    return create(getDuration(), _to);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    // The difference is negative when fading down: from 200 to 100 at t = 0.25 gives 175.
    const float value = static_cast<float>(_from) + (static_cast<float>(_to) - _from) * t;
    // The cast drops the fraction, so the end takes _to itself instead of relying on the float
    // sum.
    _target->setOpacity(t >= 1 ? _to : static_cast<uint8_t>(value));
}

}  // namespace eng
