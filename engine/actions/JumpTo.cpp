// Moves a node to a point along one or more parabolic hops.
#include "engine/actions/JumpTo.h"

#include <cmath>
#include <new>

#include "engine/scene/Creation.h"
#include "engine/scene/Node.h"

namespace eng {

// Moves the node along the straight line from its position at the start to _end and adds a lift
// that rises and falls once per hop. The start point is read in startWithTarget, so init needs no
// node.
JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return finishCreation(new (std::nothrow) JumpTo(),
                          [&](JumpTo* a) { return a->initWithDuration(duration, position, height, jumps); });
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    _end = position;
    _height = height;
    // Negative counts become 1 as well; with 0 hops the lift would stay 0 throughout.
    _jumps = jumps > 0 ? jumps : 1;
    return ActionInterval::initWithDuration(duration);
}

JumpTo* JumpTo::clone() const {
    return create(getDuration(), _end, _height, _jumps);
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void JumpTo::update(float t) {
    if (!_target) return;
    if (t >= 1) {
        _target->setPosition(_end);
        return;
    }
    const Vec2 delta = _end - _start;
    const float hop = std::fmod(t * static_cast<float>(_jumps), 1.0f);
    // The factor 4 makes the peak equal _height, since 4·0.5·0.5 = 1. With 2 jumps the first peak
    // is at t = 0.25.
    const float lift = _height * 4 * hop * (1 - hop);
    _target->setPosition(Vec2(_start.x + delta.x * t, _start.y + delta.y * t + lift));
}

}  // namespace eng
