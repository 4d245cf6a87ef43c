// A booted game with a bare street for the world's actors: a battle controller whose street node and HUD
// exist but whose frame does not run, so that a test steps each actor by hand, one call a frame, and
// steps the driver only where clips and delayed actions must run.
#pragma once

#include <string>
#include <vector>

#include "battle/ActorKit.h"
#include "battle/Hud.h"
#include "battle/MBullet.h"
#include "battle/MainGame.h"
#include "core/Factory.h"
#include "engine/designer/Timeline.h"
#include "engine/scene/Scene.h"
#include "support/GameFixture.h"

namespace worldtest {

// The frames a clip of the actor's timeline lasts: its duration in seconds stepped down by 1/60 s in
// single precision, as the actors count.
inline int framesOf(float seconds) {
    int n = 0;
    for (float t = seconds; t > 0; t -= 1.0f / 60.0f) ++n;
    return n;
}

class WorldFixture : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        bootGame();
        eng::Director::getInstance()->replaceScene(eng::Scene::create());
        frames(1);
        game = MainGame::create();
        game->retain();
        street = eng::Node::create();
        street->setContentSize(eng::Size(4000, 720));
        game->addChild(street);
        game->mapNode = street;
        hud = Hud::create();
        hud->retain();
        game->hud = hud;
        runningScene()->addChild(game, 50);
        runningScene()->addChild(hud, 51);
    }

    void TearDown() override {
        for (eng::Ref* actor : actors) actor->release();
        actors.clear();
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

    // A pooled node of the file on the street at (x, 100), facing by scaleX.
    eng::Node* place(const std::string& file, float x, float scaleX = 1, int z = 5) {
        eng::Node* node = Factory::getInstance()->getNode(file);
        EXPECT_NE(node, nullptr) << file;
        if (!node) return nullptr;
        MainGame::adoptChild(node, street, z);
        node->setPosition(x, 100);
        node->setScaleX(scaleX);
        return node;
    }

    // Keeps the actor's first reference until the test ends.
    template <class T>
    T* keep(T* actor) {
        actors.push_back(actor);
        return actor;
    }

    // A hero record of that weapon kind with a fixed damage.
    static eng::RefPtr<MBullet> record(int weaponType, float damage, float area, float knockBack) {
        MBullet* made = MBullet::create();
        made->weaponType = weaponType;
        made->damageMin = made->damageMax = damage;
        made->area = area;
        made->knockBack = knockBack;
        made->life = 0.01f;
        eng::RefPtr<MBullet> held(made);
        made->release();
        return held;
    }

    MainGame* game = nullptr;
    Hud* hud = nullptr;
    eng::Node* street = nullptr;
    std::vector<eng::Ref*> actors;
};

}  // namespace worldtest
