// Removes its node from the node's parent.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace eng {

// With clean-up (the default) the node's actions stop, this one included, and it dies with the frame unless
// someone else holds it.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;
    void update(float t) override;

protected:
    RemoveSelf() = default;

private:
    bool _cleanup = true;
};

}  // namespace eng
