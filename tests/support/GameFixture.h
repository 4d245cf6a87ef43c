// A whole game for tests: the sample pack, an empty writable folder, the simulated host, fresh stores, and a
// pinned clock and seed, so that a run repeats frame for frame. Its tests find nodes and read texts through
// NodeLookup.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <iomanip>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/SaveLoadData.h"
#include "core/SaveXml.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/RefContainers.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"
#include "game/AppDelegate.h"
#include "game/ProcessState.h"
#include "host/SimulatedHost.h"
#include "screens/LayerWelcome.h"
#include "support/LayoutCheck.h"
#include "support/NodeLookup.h"

namespace testsupport {

class GameFixture : public ::testing::Test, public NodeLookup {
protected:
    // 2026-01-10 12:00:00 UTC: day 10 of the year.
    static constexpr double kPinnedEpoch = 1768046400.0;
    static constexpr unsigned int kPinnedSeed = 1;

    void SetUp() override {
        char pattern[] = "/tmp/deadholm-game-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        writable = std::string(pattern) + "/";
        eng::LogRecord::setEcho(false);
        eng::LogRecord::clear();
        newProcess();
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setResourceRoot(DEADHOLM_RESOURCES_DIR);
        files->setWritablePath(writable);
        host::SimulatedHost::install();
        // The host answers at the end of every frame the driver steps, as the runner has it do.
        eng::TestDriver::setAfterFrame([] { host::SimulatedHost::tick(); });
        eng::TestDriver::pinClock(kPinnedEpoch);
        eng::TestDriver::pinRandomSeed(kPinnedSeed);
    }

    void TearDown() override {
        eng::Director::reset();
        app.reset();
        eng::TestDriver::setAfterFrame(nullptr);
        host::SimulatedHost::uninstall();
        ProcessState::forgetAll();
        eng::TestDriver::unpinClock();
        std::filesystem::remove_all(writable);
    }

    // A fresh start within one test: what the test has built is torn down and set up again (an empty
    // writable folder, no director, no stores), as the next test would find it.
    void freshStart() {
        TearDown();
        SetUp();
    }

    // Runs the body once for each case in turn, every case after the first on a fresh start.
    template <class Cases, class Body>
    void eachOnAFreshStart(const Cases& cases, Body body) {
        bool first = true;
        for (const auto& c : cases) {
            if (!first) freshStart();
            first = false;
            body(c);
        }
    }
    template <class Case, class Body>
    void eachOnAFreshStart(std::initializer_list<Case> cases, Body body) {
        eachOnAFreshStart<std::initializer_list<Case>, Body>(cases, body);
    }

    // Runs the body for each screen size in turn, each on a fresh start, with the size ("960x640") named in
    // every failure of its run. A size is anything with a width and a height in pixels, a row of a table of
    // cases say; the body is given it and boots the game on it.
    template <class Sizes, class Body>
    void forEachScreenSize(const Sizes& sizes, Body body) {
        eachOnAFreshStart(sizes, [&body](const auto& size) {
            SCOPED_TRACE(sizeName(size.width, size.height));
            body(size);
        });
    }
    template <class Size, class Body>
    void forEachScreenSize(std::initializer_list<Size> sizes, Body body) {
        forEachScreenSize<std::initializer_list<Size>, Body>(sizes, body);
    }

    // "1280x720"; a width or height with a fraction keeps it, so that near sizes read apart.
    static std::string sizeName(float width, float height) {
        auto number = [](float value) {
            std::ostringstream out;
            out << std::setprecision(9) << value;
            return out.str();
        };
        return number(width) + "x" + number(height);
    }

    // As a new process would start: no director and none of the game's stores (files on disk stay).
    static void newProcess() {
        eng::Director::reset();
        ProcessState::forgetAll();
    }

    // Starts the game as the host would (1280x720 unless a frame size is given); the boot screen runs.
    void startUp(float frameWidth = 0, float frameHeight = 0) {
        if (frameWidth > 0) {
            eng::Director::getInstance()->setOpenGLView(
                eng::GLView::createWithRect("host view", eng::Rect(0, 0, frameWidth, frameHeight)));
        }
        app = std::make_unique<AppDelegate>();
        app->initGLContextAttrs();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
    }

    // Starts the game and steps until the boot screen has handed over to its next scene (the story or the
    // menu) and that scene runs. Tables, saved progress, designer files and maps are loaded then. The seed
    // is pinned again at the end, since the boot reseeds the generator.
    void bootGame(float frameWidth = 0, float frameHeight = 0) {
        startUp(frameWidth, frameHeight);
        for (int n = 0; n < 1200 && runningChild<LayerWelcome>(); ++n) driver.step();
        ASSERT_EQ(runningChild<LayerWelcome>(), nullptr) << "the boot did not finish";
        driver.step(30);  // the 0.4 s fade into the next scene
        eng::TestDriver::pinRandomSeed(kPinnedSeed);
    }

    // Writes a save file holding what the callback stores, as an earlier run would have left it.
    template <class Fill>
    void earlierRun(Fill fill) {
        SaveLoadData::LoadAll();
        fill();
        SaveLoadData::saveAll();
        SaveXml::destroyInstance();
        SaveLoadData::reset();
    }

    void frames(int n) { driver.step(n); }

    static eng::Scene* runningScene() { return eng::Director::getInstance()->getRunningScene(); }

    using NodeLookup::textAt;
    // The text at the path of child names from the running scene, as eng::TestDriver::findNode walks it.
    static std::string textAt(const std::string& path) { return textAt(runningScene(), path); }

    // The first direct child of the running scene of type T, or nullptr.
    template <class T>
    static T* runningChild() {
        eng::Scene* scene = runningScene();
        if (!scene) return nullptr;
        for (eng::Node* child : scene->getChildren()) {
            if (T* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }

    // How many times the file was asked to play since the audio engine's calls were last cleared.
    static int playCount(const std::string& file) {
        int n = 0;
        for (const auto& call : eng::AudioEngine::getCalls()) n += call.op == "play2d" && call.file == file;
        return n;
    }

    // Steps until the running scene is another one than at the call; the number of frames, or -1.
    int framesUntilSceneChange(int limit) {
        eng::Scene* before = runningScene();
        for (int n = 1; n <= limit; ++n) {
            driver.step();
            if (runningScene() != before) return n;
        }
        return -1;
    }

    std::string savePath() const { return writable + "com_ra_vav.xml"; }

    // The designer file's node as the pack lays it out, before a screen moves anything: built afresh (not
    // taken from the node cache) and held for the caller; empty when the file does not load. A test that
    // checks how code places a node compares with it rather than with numbers copied from the pack.
    static eng::RefPtr<eng::Node> designed(const std::string& file) {
        return eng::RefPtr<eng::Node>(eng::DesignerLoader::createNode(file));
    }
    // The running scene's faults of one kind by the layout check (support/LayoutCheck.h) whose node path
    // runs through a node of that name, one a line; "" when there are none.
    static std::string layoutFaults(layoutcheck::FaultKind kind, const std::string& under) {
        std::vector<layoutcheck::Fault> found;
        for (const layoutcheck::Fault& fault : layoutcheck::findFaults()) {
            if (fault.kind == kind && runsThrough(fault.path, under)) found.push_back(fault);
        }
        return layoutcheck::report(found);
    }
    // Whether a step of the layout check's path is the name (a shared name's "[n]" and a title's ":title"
    // left out).
    static bool runsThrough(const std::string& path, const std::string& name) {
        for (std::string::size_type from = 0; from <= path.size();) {
            const std::string::size_type slash = std::min(path.find('/', from), path.size());
            const std::string step = path.substr(from, slash - from);
            if (step.substr(0, step.find_first_of("[:")) == name) return true;
            from = slash + 1;
        }
        return false;
    }

    // The x of the first node of the name in the file's design (findBelow); NaN when there is none, so
    // that a comparison with it fails.
    static float designedX(const std::string& file, const std::string& name) {
        eng::RefPtr<eng::Node> root = designed(file);
        eng::Node* node = findBelow(root.get(), name);
        return node ? node->getPositionX() : std::numeric_limits<float>::quiet_NaN();
    }

    std::string writable;
    std::unique_ptr<AppDelegate> app;
    eng::TestDriver driver;
};

}  // namespace testsupport
