// A scene change that fades the outgoing scene to a colour and the incoming scene in from it.
#pragma once

#include "engine/base/RefContainers.h"
#include "engine/scene/Scene.h"

namespace eng {

// Hand it to Director::replaceScene. It is a request object, never on stage itself: when the director
// applies it (the scene-change step of a frame) the incoming scene enters the stage and becomes the
// running scene, while the outgoing scene keeps running (actions, updates) until the fade has lasted its
// duration; then the outgoing scene exits and is cleaned up. Touches are ignored while it lasts.
// Renderers read the two scenes and fadeAlpha() through Director::getActiveTransition().
class TransitionFade : public Scene {
public:
    // Null scene or a negative / non-finite duration: nullptr.
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);

    Scene* getInScene() const { return _inScene.get(); }
    Scene* getOutScene() const { return _outScene.get(); }
    float getDuration() const { return _duration; }
    float getElapsed() const { return _elapsed; }
    // 0 at the start, 1 at the end.
    float getProgress() const;
    const Color3B& getFadeColor() const { return _fadeColor; }
    // Coverage of the fade colour, 0..255: rising over the first half (the outgoing scene is shown), falling
    // over the second half (the incoming scene is shown).
    uint8_t fadeAlpha() const;
    bool showsInScene() const { return getProgress() >= 0.5f; }

    // Director side. start() records the outgoing scene; advance() adds dt and tells whether it is over.
    void start(Scene* outScene);
    bool advance(float dt);

protected:
    TransitionFade() = default;

private:
    RefPtr<Scene> _inScene;
    RefPtr<Scene> _outScene;
    float _duration = 0;
    double _elapsed = 0;
    Color3B _fadeColor = Color3B::BLACK;
};

}  // namespace eng
