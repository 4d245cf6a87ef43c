// A booted game in a fresh writable folder with the battle of one level running, built as the briefing's
// go button builds it; pinned clock and seed. For benchmarks, which run without a test fixture.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "battle/LayerGamePlay.h"
#include "battle/Level.h"
#include "battle/MainGame.h"
#include "battle/Player.h"
#include "core/SaveLoadData.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"
#include "game/AppDelegate.h"
#include "game/ProcessState.h"
#include "host/SimulatedHost.h"
#include "screens/LayerWelcome.h"

namespace testsupport {

class BattleSession {
public:
    // Boots the sample pack, saves the gun slots when given, then builds and starts the level's battle and
    // steps through the fade into it.
    explicit BattleSession(int levelId, const std::string& guns = "") {
        char pattern[] = "/tmp/deadholm-battle-XXXXXX";
        writable = std::string(::mkdtemp(pattern)) + "/";
        eng::LogRecord::setEcho(false);
        eng::Director::reset();
        ProcessState::forgetAll();
        eng::FileUtils::getInstance()->setResourceRoot(DEADHOLM_RESOURCES_DIR);
        eng::FileUtils::getInstance()->setWritablePath(writable);
        host::SimulatedHost::install();
        eng::TestDriver::pinClock(1768046400.0);
        eng::TestDriver::pinRandomSeed(1);
        app.initGLContextAttrs();
        app.applicationDidFinishLaunching();
        for (int n = 0; n < 1200 && bootRuns(); ++n) driver.step();
        driver.step(30);
        if (!guns.empty()) SaveLoadData::saveWeaponSelect(1, guns);
        layer = LayerGamePlay::create();
        layer->newGame(Level::create(levelId), false);
        layer->replaceScene();
        layer->start();
        driver.step(30);
        eng::TestDriver::pinRandomSeed(1);
    }
    ~BattleSession() {
        eng::Director::reset();
        host::SimulatedHost::uninstall();
        ProcessState::forgetAll();
        eng::TestDriver::unpinClock();
        std::filesystem::remove_all(writable);
    }
    BattleSession(const BattleSession&) = delete;
    BattleSession& operator=(const BattleSession&) = delete;

    MainGame* game() const { return layer->game; }
    void keepHeroAlive() {
        if (Player* hero = game()->player) hero->hp = hero->maxHp = 1e9f;
    }

    std::string writable;
    AppDelegate app;
    eng::TestDriver driver;
    LayerGamePlay* layer = nullptr;

private:
    static bool bootRuns() {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        if (!scene) return true;
        for (eng::Node* child : scene->getChildren()) {
            if (dynamic_cast<LayerWelcome*>(child)) return true;
        }
        return false;
    }
};

}  // namespace testsupport
