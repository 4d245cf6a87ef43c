// Runs the game (or, until one is registered, an empty scene) headless for a number of frames.
#include "app/GameRunner.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "battle/LayerGamePlay.h"
#include "battle/Level.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/testing/SceneDescription.h"
#include "engine/testing/TestDriver.h"
#include "host/HostScript.h"
#include "players/AutoPlayer.h"
#include "screens/LayerWelcome.h"

namespace {

ApplicationFactory& factory() {
    static ApplicationFactory f;
    return f;
}

std::function<void()>& afterFrame() {
    static std::function<void()> f;
    return f;
}

std::function<bool()>& framePlayer() {
    static std::function<bool()> f;
    return f;
}

void startEmptyScene() {
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = eng::GLView::create("Deadholm");
    view->setFrameSize(1280, 720);
    director->setOpenGLView(view);
    director->runWithScene(eng::Scene::create());
}

// The boot has handed over to its next screen: no boot screen in the running scene any more.
bool bootDone() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene || !LayerWelcome::hasLoadedBootData()) return false;
    for (eng::Node* child : scene->getChildren()) {
        if (dynamic_cast<LayerWelcome*>(child)) return false;
    }
    return true;
}

// The battle of the level, built and started as the briefing's go builds it; false when the level has no
// map.
bool openLevel(int levelId) {
    Level* level = Level::create(levelId);
    if (!level->isLoaded()) {
        level->release();
        return false;
    }
    LayerGamePlay* battle = LayerGamePlay::create();
    if (!battle) {
        level->release();
        return false;
    }
    battle->newGame(level, false);
    battle->replaceScene();
    battle->start();
    return true;
}

// Frames after the boot's hand-over before the level opens: the boot's own fade ends first.
const int kLevelDelayFrames = 30;

}  // namespace

void registerApplicationFactory(ApplicationFactory f) {
    factory() = std::move(f);
}

void registerAfterFrame(std::function<void()> f) {
    afterFrame() = std::move(f);
}

void registerFramePlayer(std::function<bool()> f) {
    framePlayer() = std::move(f);
}

int runGame(const RunnerOptions& options) {
    eng::LogRecord::setEcho(!options.quiet);
    eng::FileUtils::getInstance()->setResourceRoot(options.resources);
    eng::FileUtils::getInstance()->setWritablePath(options.writable);
    eng::Director* director = eng::Director::getInstance();
    if (options.hasClock) eng::TestDriver::pinClock(options.clockEpoch);
    if (options.hasSeed) eng::TestDriver::pinRandomSeed(options.seed);

    std::unique_ptr<eng::Application> app = factory() ? factory()() : nullptr;
    std::string error;
    if (!options.hostScript.empty() && !host::HostScript::load(options.hostScript, error)) {
        std::fprintf(stderr, "deadholm: --host-script %s\n", error.c_str());
        return 2;
    }
    if (app) {
        app->initGLContextAttrs();
        if (!app->applicationDidFinishLaunching()) {
            std::fprintf(stderr, "deadholm: the game did not start\n");
            return 1;
        }
    } else {
        startEmptyScene();
    }

    const float dt = static_cast<float>(director->getAnimationInterval());
    std::string shown;
    AutoPlayer player;
    bool reported = false;
    int levelDelay = options.level > 0 ? kLevelDelayFrames : -1;
    for (long i = 0; i < options.frames && !director->hasEnded(); ++i) {
        eng::Clock::advance(dt);
        director->mainLoop(dt);
        if (afterFrame()) afterFrame()();
        if (levelDelay >= 0 && app && bootDone() && levelDelay-- == 0 && !openLevel(options.level)) {
            std::fprintf(stderr, "deadholm: --level %d: the level has no map\n", options.level);
            return 1;
        }
        if (options.autoplay) {
            player.step();
            if (player.isDone() && !reported && !options.quiet) {
                std::printf("frame %llu: battle %s\n", director->getTotalFrames(),
                            AutoPlayer::resultName(player.result()));
            }
            reported = player.isDone();
        }
        const std::string now = eng::describeRunningScene();
        if (now != shown && !options.quiet) {
            std::printf("frame %llu: %s\n", director->getTotalFrames(), now.c_str());
            // In step with the log lines on standard error.
            std::fflush(stdout);
        }
        shown = now;
        if (framePlayer() && !framePlayer()()) break;
    }
    std::fflush(stdout);
    return 0;
}
