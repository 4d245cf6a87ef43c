// The screen the drawing benchmarks draw: 1280x720, textured sprites and texts placed by a fixed recipe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/Texture2D.h"
#include "engine/ui/Text.h"

namespace benchscene {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kTexts = 20;

// A 64x64 picture with a soft-edged disc, so that blending does real work.
inline eng::Texture2D* discTexture(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            int dx = x - 32, dy = y - 32, d2 = dx * dx + dy * dy;
            uint8_t a = d2 < 784 ? 255 : (d2 < 1024 ? static_cast<uint8_t>((1024 - d2) * 255 / 240) : 0);
            px.insert(px.end(), {r, g, b, a});
        }
    return eng::Texture2D::createWithPixels(64, 64, px);
}

// Sprites (a third turned, a third scaled from 0.5 to 2.5 times, every fifth translucent) and texts.
inline eng::Scene* buildScene(int sprites, int texts) {
    using namespace eng;
    Scene* scene = Scene::createWithSize(Size(kWidth, kHeight));
    Texture2D* textures[3] = {discTexture(220, 40, 40), discTexture(40, 200, 60), discTexture(50, 80, 230)};
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t mod) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % mod;
    };
    for (int i = 0; i < sprites; ++i) {
        Sprite* s = Sprite::createWithTexture(textures[i % 3]);
        s->setPosition(static_cast<float>(next(kWidth)), static_cast<float>(next(kHeight)));
        if (i % 3 == 1) s->setRotation(static_cast<float>(next(360)));
        if (i % 3 == 2) s->setScale(0.5f + next(200) / 100.0f);
        if (i % 5 == 0) s->setOpacity(160);
        scene->addChild(s, static_cast<int>(next(5)));
    }
    for (int i = 0; i < texts; ++i) {
        ui::Text* t = ui::Text::create("Score 12345 - level " + std::to_string(i), "", 28);
        t->setPosition(static_cast<float>(100 + next(1080)), static_cast<float>(20 + next(680)));
        scene->addChild(t, 10);
    }
    return scene;
}

// Holds a built scene for one benchmark and lets go of it (and the director) after.
struct SceneUnderTest {
    eng::Scene* scene;
    SceneUnderTest(int sprites, int texts) {
        eng::Director::reset();
        scene = buildScene(sprites, texts);
        scene->retain();
    }
    ~SceneUnderTest() {
        scene->release();
        eng::AutoreleasePool::getInstance()->clear();
        eng::Director::reset();
    }
    SceneUnderTest(const SceneUnderTest&) = delete;
    SceneUnderTest& operator=(const SceneUnderTest&) = delete;
};

}  // namespace benchscene
