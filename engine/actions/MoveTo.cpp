// Moves a node to a point.
#include "engine/actions/MoveTo.h"

#include <new>

#include "engine/scene/Creation.h"
#include "engine/scene/Node.h"

namespace eng {

// Reuses MoveBy by turning the end point into an offset once the start position is known.
MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return finishCreation(new (std::nothrow) MoveTo(),
                          [&](MoveTo* a) { return a->initWithDuration(duration, position); });
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    _end = position;
    // The offset depends on where the node starts, so it is zero until startWithTarget computes
    // it.
    return MoveBy::initWithDuration(duration, Vec2::ZERO);
}

MoveTo* MoveTo::clone() const {
    return create(getDuration(), _end);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Must follow the base call, which sets _start. A restart from another place gets a new
    // offset.
    _delta = _end - _start;
}

void MoveTo::update(float t) {
    if (!_target) return;
    if (t >= 1) {
        _target->setPosition(_end);
    } else {
        MoveBy::update(t);
    }
}

}  // namespace eng
