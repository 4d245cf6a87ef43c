// Moves a node to a point along one or more parabolic hops.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Types.h"

namespace eng {

// With delta = end − start and f = frac(t·jumps):
//   x = start.x + delta.x·t,  y = start.y + delta.y·t + height·4·f·(1 − f).
// Ends exactly on the point. jumps 0 is taken as 1.
class JumpTo : public ActionInterval {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpTo() = default;

private:
    Vec2 _end;
    Vec2 _start;
    float _height = 0;
    int _jumps = 1;
};

}  // namespace eng
