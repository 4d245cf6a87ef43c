// Drives the engine from tests: frames, time, input, node look-up by path, pinned clock and seed.
#include "engine/testing/TestDriver.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/events/EventDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"
#include "engine/platform/RandomEngine.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {

// Plays the host's part for a test: input calls queue events, and step() moves the clock, runs one
// main loop and then calls the hook held here. Time-based and tap helpers all come down to step(),
// so the frame counter includes their frames too. The hook is a function-local static, built on
// first use and shared by all drivers in the process.
std::function<void()>& afterFrameHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void TestDriver::setAfterFrame(std::function<void()> afterFrame) {
    afterFrameHook() = std::move(afterFrame);
}

void TestDriver::step(int frames) {
    Director* director = Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        // The clock moves before the loop runs, so code inside the frame already reads the new
        // time.
        Clock::advance(FRAME_DT);
        director->mainLoop(FRAME_DT);
        ++_frames;
        // The hook is read again after each frame, so one set or removed during a frame takes
        // effect at the end of that frame. An empty std::function would throw if called.
        if (afterFrameHook()) afterFrameHook()();
    }
}

int TestDriver::framesFor(double seconds) {
    // Zero, negative, NaN and infinite times give no frames; the negated comparison is also true
    // for NaN.
    if (!(seconds > 0) || !std::isfinite(seconds)) return 0;
    const double frames = std::round(seconds * 60.0);
    // 0.001 s rounds to 0 frames and is raised to 1, while 0.1 s gives 6. The cap at 1e9 keeps the
    // cast within the range of int.
    return frames < 1 ? 1 : static_cast<int>(std::min(frames, 1e9));
}

void TestDriver::advance(double seconds) {
    step(framesFor(seconds));
}

void TestDriver::queueTouch(int phase, const Vec2& designPoint, int touchId) {
    Director* director = Director::getInstance();
    const auto code = static_cast<EventTouch::EventCode>(phase);
    GLView* view = director->getOpenGLView();
    if (!view) {
        // Without a view there is no screen space to convert to, so the dispatcher gets the design
        // point directly.
        director->getEventDispatcher()->queueTouch(code, touchId, designPoint);
        return;
    }
    const Vec2 screen = view->designToScreen(designPoint);
    switch (code) {
        case EventTouch::EventCode::BEGAN:
            view->handleTouchBegin(touchId, screen.x, screen.y);
            break;
        case EventTouch::EventCode::MOVED:
            view->handleTouchMove(touchId, screen.x, screen.y);
            break;
        case EventTouch::EventCode::ENDED:
            view->handleTouchEnd(touchId, screen.x, screen.y);
            break;
        case EventTouch::EventCode::CANCELLED:
            view->handleTouchCancel(touchId, screen.x, screen.y);
            break;
    }
}

void TestDriver::touchBegan(const Vec2& p, int id) {
    queueTouch(static_cast<int>(EventTouch::EventCode::BEGAN), p, id);
}
void TestDriver::touchMoved(const Vec2& p, int id) {
    queueTouch(static_cast<int>(EventTouch::EventCode::MOVED), p, id);
}
void TestDriver::touchEnded(const Vec2& p, int id) {
    queueTouch(static_cast<int>(EventTouch::EventCode::ENDED), p, id);
}

void TestDriver::touchCancelled(const Vec2& p, int id) {
    queueTouch(static_cast<int>(EventTouch::EventCode::CANCELLED), p, id);
}

// The frame between the two events lets the press be dispatched before the release is queued; the
// second frame delivers the release before the call returns.
void TestDriver::tapAt(const Vec2& designPoint, int touchId) {
    touchBegan(designPoint, touchId);
    step();
    touchEnded(designPoint, touchId);
    step();
}

void TestDriver::keyPressed(EventKeyboard::KeyCode code) {
    Director::getInstance()->getEventDispatcher()->queueKey(code, true);
}

void TestDriver::keyReleased(EventKeyboard::KeyCode code) {
    Director::getInstance()->getEventDispatcher()->queueKey(code, false);
}

void TestDriver::keyTap(EventKeyboard::KeyCode code) {
    keyPressed(code);
    step();
    keyReleased(code);
    step();
}

Node* TestDriver::findNode(const std::string& path) {
    std::vector<std::string> names;
    // Without this check the empty path would become one empty name and look for a child, not
    // return the scene.
    if (!path.empty()) {
        std::string::size_type from = 0;
        for (;;) {
            const auto slash = path.find('/', from);
            // "a//b" gives "a", "", "b", and a trailing slash adds a final empty name.
            names.push_back(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
    }
    return findNode(names);
}

Node* TestDriver::findNode(const std::vector<std::string>& names) {
    Node* node = Director::getInstance()->getRunningScene();
    for (const std::string& name : names) {
        if (!node) break;
        node = node->getChildByName(name);
    }
    return node;
}

Vec2 TestDriver::worldCentre(const Node* node) {
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

bool TestDriver::tap(const std::string& path) {
    Node* node = findNode(path);
    if (!node) return false;
    // The centre is worked out once, so the release lands where the press did even if the node
    // moves in the frame between.
    tapAt(worldCentre(node));
    return true;
}

void TestDriver::pinClock(double epochSeconds) {
    Clock::pin(epochSeconds);
}

void TestDriver::unpinClock() {
    Clock::unpin();
}

void TestDriver::pinRandomSeed(unsigned int seed) {
    // Both generators are seeded, so that draws from either repeat from run to run.
    std::srand(seed);
    RandomEngine::seed(seed);
}

}  // namespace eng
