// Test fixture base: a quiet log, a fresh director running an empty scene, and ways to step its frames.
#pragma once

#include <gtest/gtest.h>

#include "engine/events/EventDispatcher.h"
#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"

namespace testsupport {

// Fixtures that need more on stage override SetUp and call StageFixture::SetUp() first; the director
// (and with it the scene) goes in TearDown, so a derived TearDown calls StageFixture::TearDown() first
// and then frees what it set up itself.
class StageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::LogRecord::setEcho(false);
        eng::Director::reset();
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { eng::Director::reset(); }

    // Bare frames of 1/60 s; `driver.step` also moves a pinned clock.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoop(1.0f / 60);
    }
    static eng::EventDispatcher* dispatcher() { return eng::Director::getInstance()->getEventDispatcher(); }

    eng::Scene* scene = nullptr;
    eng::TestDriver driver;
};

}  // namespace testsupport
