// Fades a node to full opacity.
#include "engine/actions/FadeIn.h"

#include <new>

#include "engine/actions/FadeOut.h"
#include "engine/scene/Creation.h"

namespace eng {

// A FadeTo with its target fixed at 255, so starting and updating are inherited; clone and reverse
// build new, unstarted actions from the duration alone.
FadeIn* FadeIn::create(float duration) {
    return finishCreation(new (std::nothrow) FadeIn(),
                          [duration](FadeIn* a) { return a->initWithDuration(duration, 255); });
}

FadeIn* FadeIn::clone() const {
    return create(getDuration());
}

FadeTo* FadeIn::reverse() const {
    return FadeOut::create(getDuration());
}

}  // namespace eng
