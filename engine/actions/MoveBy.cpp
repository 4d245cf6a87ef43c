// Moves a node by an offset.
#include "engine/actions/MoveBy.h"

#include <new>

#include "engine/scene/Creation.h"
#include "engine/scene/Node.h"

namespace eng {

// Adds a growing share of a fixed offset to the position read at the start. Each update computes
// from _start and not from the last position, so rounding does not build up, but moves made by
// other code meanwhile are overwritten.
MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return finishCreation(new (std::nothrow) MoveBy(),
                          [&](MoveBy* a) { return a->initWithDuration(duration, delta); });
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    _delta = delta;
    return ActionInterval::initWithDuration(duration);
}

MoveBy* MoveBy::clone() const {
    return create(getDuration(), _delta);
}

MoveBy* MoveBy::reverse() const {
    return create(getDuration(), -_delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveBy::update(float t) {
    // From (10, 0) with an offset of (100, 0), t = 0.5 sets (60, 0).
    if (_target) _target->setPosition(_start + _delta * t);
}

}  // namespace eng
