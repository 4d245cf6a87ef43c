// An action with no duration: it acts in its first step and is then done.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace eng {

// Subclasses act in update(1). Run directly, that happens in the node's next action step; inside a
// sequence, when the sequence's time reaches it.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

protected:
    ActionInstant() = default;

private:
    bool _done = false;
};

}  // namespace eng
