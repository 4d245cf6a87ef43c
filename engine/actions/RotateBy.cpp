// Turns a node by an angle.
#include "engine/actions/RotateBy.h"

#include <new>

#include "engine/scene/Creation.h"
#include "engine/scene/Node.h"

namespace eng {

// Turns the node by adding the same share of _degrees to both skew angles. They are read
// separately at the start, so a difference between them is kept, and each update computes from
// those start values.
RotateBy* RotateBy::create(float duration, float degrees) {
    return finishCreation(new (std::nothrow) RotateBy(),
                          [&](RotateBy* a) { return a->initWithDuration(duration, degrees); });
}

bool RotateBy::initWithDuration(float duration, float degrees) {
    _degrees = degrees;
    return ActionInterval::initWithDuration(duration);
}

RotateBy* RotateBy::clone() const {
    return create(getDuration(), _degrees);
}

RotateBy* RotateBy::reverse() const {
    return create(getDuration(), -_degrees);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getRotationSkewX();
    _startY = target->getRotationSkewY();
}

void RotateBy::update(float t) {
    if (!_target) return;
    // From 10 with _degrees 90, t = 0.5 sets 55. The sum is not wrapped here, so 720 passes
    // through two full turns.
    _target->setRotationSkewX(_startX + _degrees * t);
    _target->setRotationSkewY(_startY + _degrees * t);
}

}  // namespace eng
