// Changes a node's opacity to a value.
#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace eng {

// From the opacity at the start to the target, linearly (truncated to whole steps); ends exactly on it.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    FadeTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    uint8_t getTargetOpacity() const { return _to; }

protected:
    FadeTo() = default;

private:
    uint8_t _to = 255;
    uint8_t _from = 255;
};

}  // namespace eng
