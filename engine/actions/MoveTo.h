// Moves a node to a point.
#pragma once

#include "engine/actions/MoveBy.h"

namespace eng {

// Ends exactly on the point; the way there is a straight line from where the node was at the start.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position);
    MoveTo* clone() const override;
    MoveTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo() = default;

private:
    Vec2 _end;
};

}  // namespace eng
