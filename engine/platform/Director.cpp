// The director: the running scene, the frame loop, the view and the engine's per-frame services.
#include "engine/platform/Director.h"

#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Ref.h"
#include "engine/events/EventDispatcher.h"
#include "engine/io/Log.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

namespace eng {

namespace {
// One object drives each frame and decides when scenes enter and leave. Requests made during play
// only fill _pendingScene or _endRequested, and changeScenes acts on them after the actions and
// updates have finished, so a scene is not swapped out in the middle of its own update.
// runWithScene is the exception when nothing is running or pending: it enters the scene directly.
// reset uses teardown to take scenes off stage outside the normal frame steps.
Director* g_instance = nullptr;
}  // namespace

Director* Director::getInstance() {
    if (!g_instance) g_instance = new Director();
    return g_instance;
}

Director* Director::peekInstance() {
    return g_instance;
}

Director::Director()
    : _scheduler(new Scheduler()),
      _actionManager(new ActionManager()),
      _eventDispatcher(new EventDispatcher()) {
    MainQueue::bindMainThread();
}

// Defined here because the header only forward-declares the services, and unique_ptr needs their
// full types to delete them.
Director::~Director() = default;

void Director::reset() {
    if (Director* director = g_instance) {
        director->teardown();
        // Nodes that die now still find the director and unregister from its services.
        AutoreleasePool::getInstance()->clear();
        // Cleared before the delete, so destructors that run during it get null from peekInstance.
        g_instance = nullptr;
        delete director;
    }
    MainQueue::clear();
    AutoreleasePool::getInstance()->clear();
}

// The fade is finished first because its outgoing scene also needs its exit and cleanup. A pending
// scene never entered, so it is simply dropped.
void Director::teardown() {
    if (_transition) finishTransition();
    if (_runningScene) exitScene(_runningScene.get());
    _runningScene.reset();
    _pendingScene.reset();
    _drawHooks.clear();
    _view.reset();
}

void Director::setOpenGLView(GLView* view) {
    _view = view;
}

void Director::setAnimationInterval(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) {
        log("Director::setAnimationInterval: %f refused", seconds);
        return;
    }
    _animationInterval = seconds;
}

// ---- Scenes ----------------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: null scene refused");
        return;
    }
    if (_runningScene || _pendingScene) {
        replaceScene(scene);
        return;
    }
    auto* fade = dynamic_cast<TransitionFade*>(scene);
    // A first scene has nothing to fade from, so a fade is unwrapped and its incoming scene starts
    // at once.
    _runningScene = fade ? fade->getInScene() : scene;
    enterScene(_runningScene.get(), true);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: null scene refused");
        return;
    }
    _pendingScene = scene;
}

void Director::enterScene(Scene* scene, bool finishTransition) {
    scene->onEnter();
    if (finishTransition) scene->onEnterTransitionDidFinish();
}

void Director::exitScene(Scene* scene) {
    // Keeps the scene alive through cleanup even if its exit code drops the other references.
    RefPtr<Scene> hold(scene);
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
}

// The fade advances before a new one can start, so a fade applied in frame N gets its first dt in
// frame N + 1. A replacement and an end in the same frame both run: the new scene enters, then
// exits.
void Director::changeScenes(float dt) {
    if (_transition && _transition->advance(dt)) finishTransition();
    if (_pendingScene) applyPending();
    if (_endRequested) endNow();
}

void Director::applyPending() {
    RefPtr<Scene> next = _pendingScene;
    // Emptied before any scene code runs, so a replaceScene made from an enter or exit handler
    // survives as the next request.
    _pendingScene.reset();
    if (_transition) finishTransition();
    auto* fade = dynamic_cast<TransitionFade*>(next.get());
    RefPtr<Scene> incoming = fade ? fade->getInScene() : next.get();
    if (incoming.get() == _runningScene.get()) {
        log("Director::replaceScene: the scene is already running; ignored");
        return;
    }
    RefPtr<Scene> outgoing = _runningScene;
    if (outgoing) outgoing->onExitTransitionDidStart();
    _runningScene = incoming;
    if (fade && fade->getDuration() > 0) {
        fade->start(outgoing.get());
        _transition = fade;
        _eventDispatcher->setTouchesBlocked(true);
        // Only onEnter for now; finishTransition sends the second notice when the fade is over.
        incoming->onEnter();
        return;
    }
    if (outgoing) exitScene(outgoing.get());
    enterScene(incoming.get(), true);
}

void Director::finishTransition() {
    RefPtr<TransitionFade> fade = _transition;
    // Cleared before the outgoing scene exits, so its handlers no longer see an active transition.
    _transition.reset();
    if (Scene* out = fade->getOutScene()) exitScene(out);
    fade->start(nullptr);  // drops the outgoing scene
    _eventDispatcher->setTouchesBlocked(false);
    if (_runningScene.get() == fade->getInScene() && _runningScene->isRunning()) {
        _runningScene->onEnterTransitionDidFinish();
    }
}

void Director::endNow() {
    _endRequested = false;
    if (_transition) finishTransition();
    if (_runningScene) exitScene(_runningScene.get());
    _runningScene.reset();
    _pendingScene.reset();
    _ended = true;
    if (_view) _view->end();
}

// ---- Sizes -----------------------------------------------------------------------------------------------

Size Director::getVisibleSize() const {
    return _view ? _view->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const {
    return _view ? _view->getVisibleOrigin() : Vec2::ZERO;
}

Size Director::getWinSize() const {
    return _view ? _view->getDesignResolutionSize() : Size::ZERO;
}

// ---- Frames ----------------------------------------------------------------------------------------------

void Director::mainLoop() {
    mainLoop(static_cast<float>(_animationInterval));
}

void Director::mainLoop(float dt) {
    if (!_animating || _ended) return;
    if (_inFrame) {
        log("Director::mainLoop: called from inside a frame; ignored");
        return;
    }
    if (!std::isfinite(dt) || dt < 0) {  // would poison every action's clock for good
        log("Director::mainLoop: frame time %f taken as 0", static_cast<double>(dt));
        dt = 0;
    }
    _inFrame = true;
    ++_totalFrames;
    _deltaTime = dt;
    MainQueue::drain();
    _eventDispatcher->dispatchQueuedInput();
    if (!_paused) {
        _actionManager->update(dt);
        _scheduler->update(dt);
    }
    // Outside the pause check, so fades go on and scene changes still apply while paused.
    changeScenes(dt);
    AutoreleasePool::getInstance()->clear();
    // Working on a copy means a hook added now first runs next frame, and one removed now still
    // runs in this one.
    const auto hooks = _drawHooks;  // hooks may add or remove hooks
    for (const auto& hook : hooks) hook.second();
    _inFrame = false;
}

int Director::addDrawHook(const std::function<void()>& hook) {
    // Ids start at 1, so 0 can stand for a refused empty hook.
    if (!hook) return 0;
    _drawHooks.emplace_back(_nextHookId, hook);
    return _nextHookId++;
}

void Director::removeDrawHook(int id) {
    for (auto it = _drawHooks.begin(); it != _drawHooks.end(); ++it) {
        if (it->first == id) {
            _drawHooks.erase(it);
            // Leaves at once because erase invalidates the iterator; an unknown id changes
            // nothing.
            return;
        }
    }
}

}  // namespace eng
