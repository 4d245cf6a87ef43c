// Runs the game (or, until one is registered, an empty scene) headless for a number of frames.
#include "app/GameRunner.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "battle/LayerGamePlay.h"
#include "battle/Level.h"
#include "core/SaveXml.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/testing/SceneDescription.h"
#include "engine/testing/TestDriver.h"
#include "engine/tiled/TMXMapInfo.h"
#include "host/HostScript.h"
#include "players/AutoPlayer.h"
#include "screens/LayerWelcome.h"

namespace {

// Held in a function-local static, so it is built on first use and a registration made during
// another file's static initialisation still finds it ready. The reference lets the register
// function assign through it.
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
    // The data check comes first because a scene seen before the boot has loaded may also lack a
    // boot screen. Only direct children of the scene are looked at.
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
    // Both early returns release the level themselves; once newGame has been given it, this
    // function no longer does.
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

// Why the level's battle could not open: the reader's reason when its map is there but cannot be read.
std::string whyLevelDidNotOpen(int levelId) {
    const std::string prefix = "--level " + std::to_string(levelId) + ": ";
    for (const std::string& name :
         {Level::mapFileName(levelId), "maps/map" + std::to_string(levelId) + ".tmx"}) {
        if (!eng::FileUtils::getInstance()->isFileExist(name)) continue;
        if (!eng::TMXMapInfo::create(name))
            return prefix + "the map cannot be read: " + eng::TMXMapInfo::lastError();
    }
    return prefix + "the level has no map (no " + Level::mapFileName(levelId) + ")";
}

// The data table that every resource pack holds: the first run's starter weapons come from it.
const char* const kPackTable = "res/dataWeponDefault.json";

// Why the run must not start, checked before anything touches the writable folder; "" when it may.
std::string whyNotRunnable(const RunnerOptions& options) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (factory()) {
        if (!fs::is_directory(options.resources, error))
            return "--resources " + options.resources + ": no such folder";
        if (!fs::is_regular_file(fs::path(options.resources) / kPackTable, error)) {
            return "--resources " + options.resources +
                   ": not a resource pack (no data tables: " + kPackTable + " is missing)";
        }
    }
    if (fs::exists(options.writable, error) && !fs::is_directory(options.writable, error)) {
        return "--writable " + options.writable + ": not a folder";
    }
    if (!fs::is_directory(options.writable, error)) {
        fs::create_directories(options.writable, error);
        if (!fs::is_directory(options.writable)) {
            return "--writable " + options.writable + ": the folder cannot be made (" + error.message() + ")";
        }
    }
    const fs::path save = fs::path(options.writable) / SaveXml::fileName();
    if (options.play == "road" && !options.continueSave && fs::exists(save, error)) {
        return "--writable " + options.writable + " already holds a saved game (" + SaveXml::fileName() +
               "); the road starts from an empty folder: give another --writable, or --continue to go on "
               "with this save";
    }
    return "";
}

// Frames after the boot's hand-over before the level opens: the boot's own fade ends first.
const int kLevelDelayFrames = 30;

}  // namespace

// A later registration replaces the earlier one, and an empty function brings back the empty
// scene.
void registerApplicationFactory(ApplicationFactory f) {
    factory() = std::move(f);
}

void registerAfterFrame(std::function<void()> f) {
    afterFrame() = std::move(f);
}

void registerFramePlayer(std::function<bool()> f) {
    framePlayer() = std::move(f);
}

void reportRunError(const std::string& text) {
    std::fflush(stdout);
    std::fprintf(stderr, "deadholm: error: %s\n", text.c_str());
}

int runGame(const RunnerOptions& options) {
    eng::LogRecord::setEcho(!options.quiet);
    const std::string refusal = whyNotRunnable(options);
    if (!refusal.empty()) {
        reportRunError(refusal);
        return 2;
    }
    eng::FileUtils::getInstance()->setResourceRoot(options.resources);
    eng::FileUtils::getInstance()->setWritablePath(options.writable);
    eng::Director* director = eng::Director::getInstance();
    // Pinned either way, so that a run never depends on when or how fast it runs.
    eng::TestDriver::pinClock(options.hasClock ? options.clockEpoch
                                               : static_cast<double>(std::time(nullptr)));
    if (options.hasSeed) eng::TestDriver::pinRandomSeed(options.seed);

    std::unique_ptr<eng::Application> app = factory() ? factory()() : nullptr;
    std::string error;
    if (!options.hostScript.empty() && !host::HostScript::load(options.hostScript, error)) {
        reportRunError("--host-script " + error);
        return 2;
    }
    if (app) {
        app->initGLContextAttrs();
        if (!app->applicationDidFinishLaunching()) {
            reportRunError("the game did not start");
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
            reportRunError(whyLevelDidNotOpen(options.level));
            return 2;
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
