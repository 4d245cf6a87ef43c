// An action spread over a duration; step() turns elapsed time into update(t) with t in 0..1.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace eng {

// Every step, the first included, adds dt to the elapsed time (kept in double precision). The action is
// done once the elapsed time reaches the duration within TIME_EPSILON, so a d-second action lasts
// round(d·60) frames at 1/60 s, and its last update is update(1) exactly. A zero duration finishes on the
// first step.
class ActionInterval : public FiniteTimeAction {
public:
    static constexpr double TIME_EPSILON = 1e-5;

    // False for a negative or non-finite duration.
    bool initWithDuration(float duration);

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float getElapsed() const { return static_cast<float>(_elapsed); }

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

protected:
    ActionInterval() = default;
    // Seconds past the start, for subclasses that need more precision than update(t) gives.
    double elapsedSeconds() const { return _elapsed; }

private:
    double _elapsed = 0;
    bool _done = false;
};

}  // namespace eng
