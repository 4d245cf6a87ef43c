// Turns a node by an angle.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

// Both rotation skews: start + degrees·t (clockwise).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;

private:
    float _degrees = 0;
    float _startX = 0;
    float _startY = 0;
};

}  // namespace eng
