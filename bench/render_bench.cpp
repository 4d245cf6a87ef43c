// The software renderer on a full 1280x720 screen of textured sprites and texts, beside this machine's
// fill-rate floor for the same screen: the clear plus one store per covered pixel.
//
//   BM_Frame/N       a frame of N sprites and 20 texts, drawn as the game draws it
//   BM_FillFloor/N   the same frame's clear and one opaque store per pixel each sprite and text covers
//   BM_TextsOnly     the 20 texts alone (their masks come from the text cache after the first frame)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/Director.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/Texture2D.h"
#include "engine/ui/Text.h"

namespace {

using namespace eng;

constexpr int kTexts = 20;

// A 64x64 picture with a soft-edged disc, so that blending does real work.
Texture2D* discTexture(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            int dx = x - 32, dy = y - 32, d2 = dx * dx + dy * dy;
            uint8_t a = d2 < 784 ? 255 : (d2 < 1024 ? static_cast<uint8_t>((1024 - d2) * 255 / 240) : 0);
            px.insert(px.end(), {r, g, b, a});
        }
    return Texture2D::createWithPixels(64, 64, px);
}

// Sprites (a third turned, a third scaled from 0.5 to 2.5 times, every fifth translucent) and texts, placed
// by a fixed recipe.
Scene* buildScene(int sprites, int texts) {
    Scene* scene = Scene::createWithSize(Size(1280, 720));
    Texture2D* textures[3] = {discTexture(220, 40, 40), discTexture(40, 200, 60), discTexture(50, 80, 230)};
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t mod) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % mod;
    };
    for (int i = 0; i < sprites; ++i) {
        Sprite* s = Sprite::createWithTexture(textures[i % 3]);
        s->setPosition(static_cast<float>(next(1280)), static_cast<float>(next(720)));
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
    Scene* scene;
    SceneUnderTest(int sprites, int texts) {
        Director::reset();
        scene = buildScene(sprites, texts);
        scene->retain();
    }
    ~SceneUnderTest() {
        scene->release();
        AutoreleasePool::getInstance()->clear();
        Director::reset();
    }
};

void frames(benchmark::State& state, int sprites, int texts) {
    SceneUnderTest under(sprites, texts);
    Canvas canvas(1280, 720);
    Renderer renderer(canvas);
    for (auto _ : state) {
        canvas.clear(Color4B::BLACK);
        renderer.render(under.scene);
        benchmark::DoNotOptimize(canvas.getPixel(640, 360));
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Frame(benchmark::State& state) {
    frames(state, static_cast<int>(state.range(0)), kTexts);
}

void BM_TextsOnly(benchmark::State& state) {
    frames(state, 0, kTexts);
}

// The floor: every drawn quad of the frame filled with one opaque colour, which the canvas does as one
// store per covered pixel with no texel read and no blend.
void BM_FillFloor(benchmark::State& state) {
    SceneUnderTest under(static_cast<int>(state.range(0)), kTexts);
    struct Quad {
        AffineTransform toCanvas;
        Rect local;
    };
    std::vector<Quad> quads;
    for (Node* child : under.scene->getChildren())
        quads.push_back({child->getNodeToWorldTransform(), Rect(Vec2::ZERO, child->getContentSize())});
    Canvas canvas(1280, 720);
    Paint opaque;
    for (auto _ : state) {
        canvas.clear(Color4B::BLACK);
        for (const Quad& q : quads) canvas.fillRect(q.toCanvas, q.local, opaque);
        benchmark::DoNotOptimize(canvas.getPixel(640, 360));
    }
}

BENCHMARK(BM_Frame)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillFloor)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextsOnly)->Unit(benchmark::kMillisecond);

}  // namespace
