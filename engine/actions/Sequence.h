// Runs actions one after the other.
#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefContainers.h"

namespace eng {

// Duration = the sum of the parts. A part starts (startWithTarget) when the sequence's time reaches it, so it
// reads its start state then; parts of zero duration run as soon as their start time is reached, parts that
// a long step skips over still get update(1) in order. Zero parts are allowed: the sequence is done after its
// first step. Null parts are skipped, so a trailing nullptr (a common habit) is harmless.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(const Vector<FiniteTimeAction*>& actions);
    // Any number of action pointers; a nullptr among them is skipped.
    template <class... Actions>
    static Sequence* create(Actions... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    Sequence* clone() const override;
    // The parts reversed, in reverse order; nullptr when a part has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    std::size_t getActionCount() const { return _actions.size(); }

protected:
    Sequence() = default;

private:
    Vector<FiniteTimeAction*> _actions;
    std::vector<double> _starts;
    std::size_t _next = 0;      // first part not finished
    bool _nextStarted = false;  // whether part _next has been started
};

}  // namespace eng
