// Scales a node to a given scale.
#include "engine/actions/ScaleTo.h"

#include <new>

#include "engine/scene/Creation.h"
#include "engine/scene/Node.h"

namespace eng {

// Blends both scale factors from the values read at the start to the stored end values, each axis
// on its own. The one-value create uses the same end for both axes, so an unevenly scaled node
// ends up even.
ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return finishCreation(new (std::nothrow) ScaleTo(),
                          [&](ScaleTo* a) { return a->initWithDuration(duration, scaleX, scaleY); });
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    _endX = scaleX;
    _endY = scaleY;
    return ActionInterval::initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const {
    return create(getDuration(), _endX, _endY);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!_target) return;
    // Set directly, because start + (end − start) in float can miss the end by a rounding error.
    if (t >= 1) {
        _target->setScale(_endX, _endY);
        return;
    }
    // From 1 to 3, t = 0.25 gives 1.5.
    _target->setScale(_startX + (_endX - _startX) * t, _startY + (_endY - _startY) * t);
}

}  // namespace eng
