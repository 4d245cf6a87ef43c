// A booted game with a bare street for the world's actors: the hero tests' controller, street node and
// HUD, whose frame does not run, so that a test steps each actor by hand, one call a frame, and steps the
// driver only where clips and delayed actions must run. The street is 4000 wide.
#pragma once

#include <string>
#include <vector>

#include "battle/ActorKit.h"
#include "hero_fixture.h"

namespace worldtest {

// The frames a timer of that many seconds lasts, stepped down by 1/60 s in single precision until it is
// no longer above 0, as the actors count.
inline int framesOf(float seconds) {
    int n = 0;
    for (float t = seconds; t > 0; t -= 1.0f / 60.0f) ++n;
    return n;
}

class WorldFixture : public herotest::HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        street->setContentSize(eng::Size(4000, 720));
    }

    void TearDown() override {
        for (eng::Ref* actor : actors) actor->release();
        actors.clear();
        HeroFixture::TearDown();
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

    // A record of that weapon kind (0 for a zombie's strike) with a fixed damage.
    static eng::RefPtr<MBullet> hit(int weaponType, float damage, float area, float knockBack) {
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

    std::vector<eng::Ref*> actors;
};

}  // namespace worldtest
