// The director: the running scene, the frame loop, the view and the engine's per-frame services.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/RefContainers.h"
#include "engine/base/Types.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Scheduler;
class TransitionFade;

// One frame, mainLoop(dt), does in this order:
//   1. run the main-thread queue (MainQueue::drain);
//   2. dispatch queued input (touches, keys) through the event dispatcher;
//   3. step the actions, timelines included (ActionManager::update);          skipped while paused
//   4. call the scheduled node updates and keyed callbacks (Scheduler::update); skipped while paused
//   5. scene change: advance a running fade (and finish it when its time is up), then apply a pending
//      replacement, then carry out end();
//   6. drain the release pool (AutoreleasePool::clear);
//   7. call the draw hooks (renderers that want a picture of this frame).
// While the animation is stopped (stopAnimation) or after end(), mainLoop does nothing at all, not even
// count the frame. A negative or non-finite dt is taken as 0 (logged). getTotalFrames() is counted at the
// start of the frame: code in the first frame sees 1.
//
// Scenes:
// - runWithScene shows the first scene at once (it enters the stage before the call returns). With a scene
//   already running it acts as replaceScene.
// - replaceScene(scene) asks for a change that step 5 applies: the scene asked for in frame N is running
//   from frame N + 1 on (asked between frames: from the frame after the next mainLoop). Asking again before
//   the change is applied replaces the request: the last call wins.
// - At once: the outgoing scene exits and is cleaned up (its nodes' actions, updates and custom listeners
//   stop), the director drops it, the incoming scene enters.
// - replaceScene(TransitionFade::create(t, scene)): when applied, the incoming scene enters the stage and
//   becomes getRunningScene(); the outgoing scene keeps running for t seconds (measured in step 5 of the
//   following frames), then exits and is cleaned up, and the incoming scene gets
//   onEnterTransitionDidFinish. Touches are blocked meanwhile (touches in progress are cancelled). A change
//   applied while a fade runs first finishes that fade.
class Director {
public:
    static constexpr float DEFAULT_ANIMATION_INTERVAL = 1.0f / 60;

    static Director* getInstance();
    // Drops the singleton and everything it holds (scenes, view, services, draw hooks), the main-thread
    // queue and the release pool, for tests. The next getInstance() starts fresh.
    static void reset();

    GLView* getOpenGLView() const { return _view.get(); }
    // Retained; null detaches the view.
    void setOpenGLView(GLView* view);

    void setDisplayStats(bool show) { _displayStats = show; }
    bool isDisplayStats() const { return _displayStats; }
    // Seconds per frame: the dt mainLoop() uses. Values that are not positive and finite are refused.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return _animationInterval; }

    void runWithScene(Scene* scene);
    // A TransitionFade fades (see above); any other scene replaces at once. Null is refused.
    void replaceScene(Scene* scene);
    // The scene on stage (the incoming one from the start of a fade); nullptr before the first.
    Scene* getRunningScene() const { return _runningScene.get(); }
    // The fade in progress, or nullptr.
    TransitionFade* getActiveTransition() const { return _transition.get(); }
    bool isSceneChangePending() const { return _pendingScene.get() != nullptr; }

    // From the view; Size::ZERO / (0, 0) without a view.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // The design resolution size (the frame size until one is set); Size::ZERO without a view.
    Size getWinSize() const;

    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    // Holds steps 3 and 4 (actions and updates); the rest of the frame goes on.
    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }
    // At the next scene-change step the running scene exits and is dropped; then frames do nothing.
    void end() { _endRequested = true; }
    bool hasEnded() const { return _ended; }

    // One frame of the animation interval / of dt seconds.
    void mainLoop();
    void mainLoop(float dt);
    unsigned long long getTotalFrames() const { return _totalFrames; }
    // The dt of the frame being run (or of the last one).
    float getDeltaTime() const { return _deltaTime; }

    // Step 7 hooks, called in the order added. Returns an id for removeDrawHook.
    int addDrawHook(const std::function<void()>& hook);
    void removeDrawHook(int id);

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }

    // The singleton when it exists, without creating it (for destructors).
    static Director* peekInstance();

    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    Director();
    void changeScenes(float dt);
    void applyPending();
    void finishTransition();
    void exitScene(Scene* scene);
    void enterScene(Scene* scene, bool finishTransition);
    void endNow();
    void teardown();

    RefPtr<GLView> _view;
    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _pendingScene;
    RefPtr<TransitionFade> _transition;
    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    std::vector<std::pair<int, std::function<void()>>> _drawHooks;
    int _nextHookId = 1;
    double _animationInterval = DEFAULT_ANIMATION_INTERVAL;
    float _deltaTime = 0;
    unsigned long long _totalFrames = 0;
    bool _displayStats = false;
    bool _animating = true;
    bool _paused = false;
    bool _endRequested = false;
    bool _ended = false;
    bool _inFrame = false;
};

}  // namespace eng
