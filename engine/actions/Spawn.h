// Runs actions at the same time.
#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefContainers.h"

namespace eng {

// Duration = the longest part; every part starts with the spawn and shorter parts end early (update(1) once).
// Zero parts are allowed; null parts are skipped.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(const Vector<FiniteTimeAction*>& actions);
    // Any number of action pointers; a nullptr among them is skipped.
    template <class... Actions>
    static Spawn* create(Actions... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Spawn() = default;

private:
    Vector<FiniteTimeAction*> _actions;
    std::vector<bool> _finished;
};

}  // namespace eng
