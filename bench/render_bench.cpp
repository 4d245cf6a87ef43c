// The software renderer on a full 1280x720 screen of textured sprites and texts, beside this machine's
// fill-rate floor for the same screen: the clear plus one store per covered pixel.
//
//   BM_Frame/N       a frame of N sprites and 20 texts, drawn as the game draws it
//   BM_FillFloor/N   the same frame's clear and one opaque store per pixel each sprite and text covers
//   BM_TextsOnly     the 20 texts alone (their masks come from the text cache after the first frame)
//   BM_Clear         the clear alone: the canvas's fill of the whole frame, the part of the floor no scene
//                    changes
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/render_scene.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"

namespace {

using namespace eng;
using benchscene::kTexts;
using benchscene::SceneUnderTest;

void frames(benchmark::State& state, int sprites, int texts) {
    SceneUnderTest under(sprites, texts);
    Canvas canvas(benchscene::kWidth, benchscene::kHeight);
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
    Canvas canvas(benchscene::kWidth, benchscene::kHeight);
    Paint opaque;
    for (auto _ : state) {
        canvas.clear(Color4B::BLACK);
        for (const Quad& q : quads) canvas.fillRect(q.toCanvas, q.local, opaque);
        benchmark::DoNotOptimize(canvas.getPixel(640, 360));
    }
}

void BM_Clear(benchmark::State& state) {
    Canvas canvas(benchscene::kWidth, benchscene::kHeight);
    for (auto _ : state) {
        canvas.clear(Color4B::BLACK);
        benchmark::DoNotOptimize(canvas.getPixel(640, 360));
    }
}

BENCHMARK(BM_Frame)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillFloor)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clear)->Unit(benchmark::kMicrosecond);

}  // namespace
