// A booted game with a bare battle around one hero: a controller with its street node and a HUD (neither
// runs its own frame), and the hero updated once per frame by the street, as the controller would. Tests
// step frames with the driver and read the hero, his records and the street.
#pragma once

#include <string>

#include "battle/Hud.h"
#include "battle/MBullet.h"
#include "battle/MainGame.h"
#include "battle/Player.h"
#include "core/DataWeaponDefault.h"
#include "core/Factory.h"
#include "core/MyData.h"
#include "core/SaveLoadData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/designer/Timeline.h"
#include "engine/scene/Scene.h"
#include "support/GameFixture.h"

namespace herotest {

class HeroFixture : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        bootGame();
        // A stage of its own, so that nothing of the boot's next screen runs beside the hero.
        eng::Director::getInstance()->replaceScene(eng::Scene::create());
        frames(1);
        game = MainGame::create();
        game->retain();
        street = eng::Node::create();
        game->addChild(street);
        game->mapNode = street;
        hud = Hud::create();
        hud->retain();
        game->hud = hud;
        runningScene()->addChild(game, 50);
        runningScene()->addChild(hud, 51);
        hud->setNumberBullet(200);
    }

    void TearDown() override {
        if (hero) hero->release();
        hero = nullptr;
        if (game) {
            game->hud = nullptr;
            game->mapNode = nullptr;
            game->removeFromParent();
            game->release();
        }
        if (hud) {
            hud->removeFromParent();
            hud->release();
        }
        game = nullptr;
        hud = nullptr;
        GameFixture::TearDown();
    }

    // A battle hero with these slot lists, standing at x facing right, idle, updated every frame.
    Player* makeHero(const std::string& guns = "0,colt", const std::string& melees = "0,katana",
                     float x = 640) {
        SaveLoadData::saveWeaponSelect(1, guns);
        SaveLoadData::saveWeaponSelect(2, melees);
        hero = Player::create();
        hero->setupPlayer();
        eng::Node* node = Factory::getInstance()->getNode(Player::fileName());
        street->addChild(node, 10);
        hero->setSprite(node, false);
        hero->game = game;
        hero->setWeaponGun();
        node->setPosition(x, 100);
        node->setScaleX(-1);
        hero->idel(true);
        street->schedule([this](float) { hero->update(); }, "hero");
        return hero;
    }

    // Makes the gun of that key current (it must be carried).
    void hold(const std::string& key) {
        for (int i = 0; i < static_cast<int>(hero->guns.size()); ++i) {
            if (hero->guns.at(static_cast<std::size_t>(i))->key != key) continue;
            hero->gunIndex = i;
            hero->setWeaponGun();
            return;
        }
        FAIL() << "no gun " << key;
    }

    static DataWeaponDefault* record(const std::string& key) {
        return MyData::getInstance()->getDataWeaponDefault(key);
    }

    // How many times the file was asked to play since the last clearCalls.
    static int plays(const std::string& file) { return playCount(file); }

    std::size_t records() const { return game->playerHits.size(); }
    float heroX() const { return hero->node->getPositionX(); }

    MainGame* game = nullptr;
    Hud* hud = nullptr;
    eng::Node* street = nullptr;
    Player* hero = nullptr;
};

}  // namespace herotest
