// A booted game with one battle running: the loadout chosen before the level is built, play started, and
// short ways to reach the battle's parts, place zombies and press the controls.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/ControlNode.h"
#include "battle/Enemy.h"
#include "battle/Hud.h"
#include "battle/LayerGamePlay.h"
#include "battle/Level.h"
#include "battle/MainGame.h"
#include "battle/Player.h"
#include "battle/Weapon.h"
#include "core/SaveLoadData.h"
#include "engine/audio/AudioEngine.h"
#include "tests/support/GameFixture.h"

namespace testsupport {

class CombatFixture : public GameFixture {
protected:
    struct Loadout {
        std::string guns = "0,colt";
        std::string melees = "0,katana";
        std::string boosts;
    };

    // Boots the game, saves the loadout, builds the level's battle as the briefing's go button does and
    // steps through the fade; play runs when this returns (the sample maps 4 and 11 place the hero).
    // `shape` may change the level's records before the battle is staged from them.
    void startBattle(int levelId, const Loadout& loadout,
                     const std::function<void(Level*)>& shape = nullptr) {
        bootGame();
        SaveLoadData::saveWeaponSelect(1, loadout.guns);
        SaveLoadData::saveWeaponSelect(2, loadout.melees);
        SaveLoadData::saveBoostSelect(loadout.boosts);
        layer = LayerGamePlay::create();
        ASSERT_NE(layer, nullptr);
        Level* level = Level::create(levelId);
        if (shape) shape(level);
        layer->newGame(level, false);
        layer->replaceScene();
        layer->start();
        frames(30);
        ASSERT_NE(game(), nullptr);
        ASSERT_NE(hero(), nullptr);
        ASSERT_TRUE(game()->started);
        eng::AudioEngine::clearCalls();
    }
    void startBattle(int levelId) { startBattle(levelId, Loadout()); }
    void startBattle(int levelId, const std::function<void(Level*)>& shape) {
        startBattle(levelId, Loadout(), shape);
    }

    // Level 4 with the guns and melee weapons given, no spawns, and a hero who does not die.
    void startArmed(const std::string& guns, const std::string& melees) {
        Loadout loadout;
        loadout.guns = guns;
        loadout.melees = melees;
        startBattle(4, loadout);
        stopSpawner();
        hero()->hp = hero()->maxHp = 1e6f;
    }

    MainGame* game() const { return layer ? layer->game : nullptr; }
    Player* hero() const { return game() ? game()->player : nullptr; }
    Hud* hud() const { return layer ? layer->hud : nullptr; }
    ControlNode* controls() const { return layer ? layer->control : nullptr; }

    // Gives the level an escorted villager of 100 hit points at x, moving at the speed given, with the
    // durations {60, 1}; for the `shape` of startBattle.
    static void addVillager(Level* level, float x, float speed = 0) {
        eng::RefPtr<InfoVillager> info(InfoVillager::create());
        info->release();
        info->hp = 100;
        info->speed = speed;
        info->durations = {60, 1};
        info->x = x;
        level->villagerInfo = info;
    }

    // No more spawns: the test places its own zombies.
    void stopSpawner() { game()->level->spawnAreas.clear(); }

    // A zombie of the level's type at x on the street (standing still unless told to walk), or null.
    Enemy* placeZombie(int type, float x, bool walks = false) {
        const std::size_t before = game()->zombies.size();
        game()->addEnemy(game()->level->getInfoEnemy(type), x, 0);
        if (game()->zombies.size() == before) return nullptr;
        Enemy* zombie = game()->zombies.back();
        if (!walks) zombie->speed = 0;
        return zombie;
    }

    float heroX() const { return hero()->node->getPositionX(); }

    // Touches at the centre of a control, in design coordinates.
    eng::Vec2 centreOf(const eng::Node* node) const { return eng::TestDriver::worldCentre(node); }
    void pressFire() { driver.touchBegan(centreOf(controls()->getFireButton()), 1); }
    void releaseFire() { driver.touchEnded(centreOf(controls()->getFireButton()), 1); }
    void tapBeat() {
        driver.touchBegan(centreOf(controls()->getBeatButton()), 2);
        driver.touchEnded(centreOf(controls()->getBeatButton()), 2);
    }

    // How many times the file was played since the battle started.
    static int plays(const std::string& file) { return playCount(file); }

    LayerGamePlay* layer = nullptr;  // held by the running scene
};

}  // namespace testsupport
