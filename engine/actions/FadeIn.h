// Fades a node to full opacity.
#pragma once

#include "engine/actions/FadeTo.h"

namespace eng {

// FadeTo 255 from the current opacity (set it to 0 first for a full fade-in).
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    // A FadeOut of the same duration.
    FadeTo* reverse() const override;

protected:
    FadeIn() = default;
};

}  // namespace eng
