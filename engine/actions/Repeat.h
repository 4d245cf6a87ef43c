// Runs an action a number of times.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefContainers.h"

namespace eng {

// Duration = inner duration × times. The inner action is restarted (startWithTarget) for every round, so a
// relative action (MoveBy) adds up. times 0 does nothing and is done after one step.
class Repeat : public ActionInterval {
public:
    // nullptr for a null action.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool initWithAction(FiniteTimeAction* action, unsigned int times);
    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return _inner.get(); }

protected:
    Repeat() = default;

private:
    RefPtr<FiniteTimeAction> _inner;
    unsigned int _times = 0;
    unsigned int _round = 0;  // rounds finished
    bool _innerRunning = false;
};

}  // namespace eng
