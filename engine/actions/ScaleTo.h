// Scales a node to a given scale.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

// From the scale at the start to (scaleX, scaleY), linearly; ends exactly on it.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;

private:
    float _endX = 1, _endY = 1;
    float _startX = 1, _startY = 1;
};

}  // namespace eng
