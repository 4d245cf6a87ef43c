// Runs an action again and again until stopped.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefContainers.h"

namespace eng {

// Never done. When the inner action ends within a step it restarts at once and gets the rest of that step's
// time, so the rounds keep their rhythm.
class RepeatForever : public ActionInterval {
public:
    // nullptr for a null action.
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    ActionInterval* getInnerAction() const { return _inner.get(); }

protected:
    RepeatForever() = default;

private:
    RefPtr<ActionInterval> _inner;
};

}  // namespace eng
