// Eases an action out: fast start, slow end, f(t) = 1 − (1 − t)².
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefContainers.h"

namespace eng {

// Same duration as the inner action, which gets update(f(t)).
class EaseQuadraticActionOut : public ActionInterval {
public:
    // nullptr for a null action.
    static EaseQuadraticActionOut* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);
    EaseQuadraticActionOut* clone() const override;
    // No reverse (it would be the "in" ease, which the engine does not have).
    EaseQuadraticActionOut* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return _inner.get(); }

    static float ease(float t) { return 1 - (1 - t) * (1 - t); }

protected:
    EaseQuadraticActionOut() = default;

private:
    RefPtr<ActionInterval> _inner;
};

}  // namespace eng
