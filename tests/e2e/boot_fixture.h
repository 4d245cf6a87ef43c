// Shared set-up of the boot tests: the sample pack, an empty writable folder, the simulated host, fresh
// stores.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/AppDelegate.h"
#include "core/SaveLoadData.h"
#include "core/SaveXml.h"
#include "e2e/process_state.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/testing/TestDriver.h"
#include "host/SimulatedHost.h"

namespace boottest {

class BootFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/deadholm-boot-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        writable = std::string(pattern) + "/";
        eng::LogRecord::setEcho(false);
        newProcess();
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setResourceRoot(DEADHOLM_RESOURCES_DIR);
        files->setWritablePath(writable);
        host::SimulatedHost::install();
        eng::TestDriver::pinRandomSeed(1);
    }

    void TearDown() override {
        eng::Director::reset();
        app.reset();
        host::SimulatedHost::uninstall();
        forgetProcessState();
        std::filesystem::remove_all(writable);
    }

    // As a new process would start: no director and none of the game's stores (files on disk stay).
    static void newProcess() {
        eng::Director::reset();
        forgetProcessState();
    }

    // A copy of the sample pack in the writable folder, for cases that change its files.
    std::string copyOfPack() const {
        const std::string pack = writable + "pack/";
        std::filesystem::copy(DEADHOLM_RESOURCES_DIR, pack, std::filesystem::copy_options::recursive);
        return pack;
    }

    // Starts the game as the host would, optionally on a view that the host already made.
    void startUp(float frameWidth = 0, float frameHeight = 0) {
        if (frameWidth > 0) {
            eng::Director::getInstance()->setOpenGLView(
                eng::GLView::createWithRect("host view", eng::Rect(0, 0, frameWidth, frameHeight)));
        }
        app = std::make_unique<AppDelegate>();
        app->initGLContextAttrs();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
    }

    // Writes a save file holding what the callback stores, as an earlier run would have left it.
    template <class Fill>
    void earlierRun(Fill fill) {
        SaveLoadData::LoadAll();
        fill();
        SaveLoadData::saveAll();
        SaveXml::resetForTesting();
        SaveLoadData::resetForTesting();
    }

    eng::Scene* runningScene() const { return eng::Director::getInstance()->getRunningScene(); }

    template <class T>
    T* runningChild() const {
        eng::Scene* scene = runningScene();
        if (!scene) return nullptr;
        for (eng::Node* child : scene->getChildren()) {
            if (T* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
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

    std::string writable;
    std::unique_ptr<AppDelegate> app;
    eng::TestDriver driver;
};

}  // namespace boottest
