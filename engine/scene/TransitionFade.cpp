// A scene change that fades the outgoing scene to a colour and the incoming scene in from it.
#include "engine/scene/TransitionFade.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/actions/ActionInterval.h"
#include "engine/io/Log.h"
#include "engine/scene/Creation.h"

namespace eng {

// Keeps the two scenes of a fade and its clock, and derives progress and colour coverage from the
// elapsed time. Creation stores the incoming scene; start must come before advance, as it stores
// the outgoing scene and zeroes the clock.
TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return finishCreation(new (std::nothrow) TransitionFade(),
                          [&](TransitionFade* t) { return t->initWithDuration(duration, scene, color); });
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    // NaN would pass the duration < 0 test, hence the separate finite check.
    if (!scene || !std::isfinite(duration) || duration < 0) {
        log("TransitionFade: needs a scene and a duration >= 0");
        return false;
    }
    if (!Scene::initWithSize(scene->getContentSize())) return false;
    _inScene = scene;
    _duration = duration;
    _fadeColor = color;
    return true;
}

float TransitionFade::getProgress() const {
    // A zero duration counts as finished, which also avoids dividing by zero.
    if (_duration <= 0) return 1;
    return static_cast<float>(std::min(1.0, _elapsed / _duration));
}

uint8_t TransitionFade::fadeAlpha() const {
    const float p = getProgress();
    // Progress 0.25 and 0.75 both give 0.5, which becomes 128 after rounding 127.5; the peak of
    // 255 is at 0.5.
    const float cover = p < 0.5f ? p * 2 : (1 - p) * 2;
    return static_cast<uint8_t>(std::lround(cover * 255));
}

void TransitionFade::start(Scene* outScene) {
    _outScene = outScene;
    _elapsed = 0;
}

bool TransitionFade::advance(float dt) {
    _elapsed += dt;
    // The tolerance lets a sum of steps that lands just short of the duration still end the fade.
    return _elapsed + ActionInterval::TIME_EPSILON >= _duration;
}

}  // namespace eng
