// Fades a node to full transparency.
#include "engine/actions/FadeOut.h"

#include <new>

#include "engine/actions/FadeIn.h"
#include "engine/scene/Creation.h"

namespace eng {

// A FadeTo with its target fixed at 0. Its reverse fades up to 255, not back to the opacity the
// node had before the fade.
FadeOut* FadeOut::create(float duration) {
    return finishCreation(new (std::nothrow) FadeOut(),
                          [duration](FadeOut* a) { return a->initWithDuration(duration, 0); });
}

FadeOut* FadeOut::clone() const {
    return create(getDuration());
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(getDuration());
}

}  // namespace eng
