// The frames of render_bench drawn by the project's renderer and by cairo's image backend, side by side in
// one process: the same premultiplied textures, transforms, opacities, draw order and clear, and the same
// text masks (from the text cache) handed to cairo as A8 masks.
//
//   BM_Project/S/T           the project's frame of S sprites and T texts
//   BM_CairoNearest/S/T      cairo's frame of the same scene, nearest sampling (the project's sampling)
//   BM_CairoBilinear/S/T     cairo's frame with bilinear filtering, what a user of cairo gets by default
//   BM_ProjectOverCairo/S/T  one frame of each per iteration, timed apart: ratio = project / cairo nearest
//
// Every cairo benchmark reports `differing_pct`, the share of pixels (in %) whose colour differs from the
// project's picture of the same frame, so that a picture faster but different does not pass unseen.
//
// cairo reads a pixel word as A, R, G, B from the top byte down; the project's words hold A, B, G, R. cairo
// is handed the project's words as they are, which only swaps the names of red and blue (no operation here
// tells them apart), and the text colours are given to it with red and blue swapped to match.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "bench/render_scene.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextMaskCache.h"

namespace {

using namespace eng;
using benchscene::kHeight;
using benchscene::kWidth;
using benchscene::SceneUnderTest;

cairo_matrix_t toCairo(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

// `first`, then `then`, then the turn from the scene's y-up canvas to cairo's y-down rows.
cairo_matrix_t onDevice(const cairo_matrix_t& first, const AffineTransform& then) {
    cairo_matrix_t flip, placed, out;
    cairo_matrix_init(&flip, 1, 0, 0, -1, 0, kHeight);
    const cairo_matrix_t t = toCairo(then);
    cairo_matrix_multiply(&placed, &first, &t);
    cairo_matrix_multiply(&out, &placed, &flip);
    return out;
}

// One image surface and its two patterns (nearest and bilinear sampling, nothing outside the image).
struct CairoImage {
    std::vector<uint8_t> bytes;
    cairo_surface_t* surface = nullptr;
    cairo_pattern_t* patterns[2] = {nullptr, nullptr};

    CairoImage(cairo_format_t format, int width, int height, const uint8_t* rows, int rowBytes) {
        const int stride = cairo_format_stride_for_width(format, width);
        bytes.assign(static_cast<std::size_t>(stride) * height, 0);
        for (int y = 0; y < height; ++y)
            std::copy(rows + static_cast<std::size_t>(y) * rowBytes,
                      rows + static_cast<std::size_t>(y + 1) * rowBytes,
                      bytes.begin() + static_cast<std::ptrdiff_t>(y) * stride);
        surface = cairo_image_surface_create_for_data(bytes.data(), format, width, height, stride);
        const cairo_filter_t filters[2] = {CAIRO_FILTER_NEAREST, CAIRO_FILTER_BILINEAR};
        for (int i = 0; i < 2; ++i) {
            patterns[i] = cairo_pattern_create_for_surface(surface);
            cairo_pattern_set_filter(patterns[i], filters[i]);
            cairo_pattern_set_extend(patterns[i], CAIRO_EXTEND_NONE);
        }
    }
    ~CairoImage() {
        for (cairo_pattern_t* p : patterns) cairo_pattern_destroy(p);
        cairo_surface_destroy(surface);
    }
    CairoImage(const CairoImage&) = delete;
    CairoImage& operator=(const CairoImage&) = delete;
};

// What cairo draws for one node: a picture painted with an opacity, or a colour through a mask.
struct CairoDraw {
    cairo_matrix_t matrix;
    const CairoImage* image;
    bool mask;
    double r, g, b, a;  // the colour of a mask (red and blue swapped), or the opacity of a picture in a
};

// The scene as cairo calls: its nodes in the renderer's order, with the renderer's transforms, opacities
// and text masks. The scene is flat (sprites and texts on the scene itself), as render_bench builds it; its
// sprites show their whole textures and its texts are drawn unscaled, so at their own font size.
class CairoFrame {
public:
    explicit CairoFrame(Scene* scene) {
        const float sceneOpacity = scene->getOpacity() / 255.0f;
        for (Node* node : scene->sortedChildren()) {
            const AffineTransform toCanvas = node->getNodeToWorldTransform();
            const float opacity = sceneOpacity * node->getOpacity() / 255.0f;
            if (auto* sprite = dynamic_cast<Sprite*>(node))
                addSprite(sprite, toCanvas, opacity);
            else if (auto* text = dynamic_cast<ui::Text*>(node))
                addText(text, toCanvas, opacity);
        }
        _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
        _cr = cairo_create(_surface);
    }
    ~CairoFrame() {
        cairo_destroy(_cr);
        cairo_surface_destroy(_surface);
    }
    CairoFrame(const CairoFrame&) = delete;
    CairoFrame& operator=(const CairoFrame&) = delete;

    // Clears to opaque black and draws every node; filter 0 is nearest sampling, 1 bilinear.
    void draw(int filter) {
        cairo_set_operator(_cr, CAIRO_OPERATOR_SOURCE);
        cairo_identity_matrix(_cr);
        cairo_set_source_rgba(_cr, 0, 0, 0, 1);
        cairo_paint(_cr);
        cairo_set_operator(_cr, CAIRO_OPERATOR_OVER);
        for (const CairoDraw& d : _draws) {
            cairo_set_matrix(_cr, &d.matrix);
            if (d.mask) {
                cairo_set_source_rgba(_cr, d.r, d.g, d.b, d.a);
                cairo_mask(_cr, d.image->patterns[filter]);
            } else {
                cairo_set_source(_cr, d.image->patterns[filter]);
                if (d.a >= 1)
                    cairo_paint(_cr);
                else
                    cairo_paint_with_alpha(_cr, d.a);
            }
        }
        cairo_surface_flush(_surface);
    }

    const uint32_t* pixels() const {
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(_surface));
    }
    int stride() const { return cairo_image_surface_get_stride(_surface); }

private:
    void addSprite(Sprite* sprite, const AffineTransform& toCanvas, float opacity) {
        Texture2D* texture = sprite->getTexture();
        std::unique_ptr<CairoImage>& image = _images[texture];
        const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
        if (!image)
            image = std::make_unique<CairoImage>(
                CAIRO_FORMAT_ARGB32, w, h,
                reinterpret_cast<const uint8_t*>(texture->getPremultipliedPixels().data()), w * 4);
        // Texel rows run top-down, the sprite's local y up.
        cairo_matrix_t texelsToLocal;
        cairo_matrix_init(&texelsToLocal, 1, 0, 0, -1, 0, h);
        _draws.push_back({onDevice(texelsToLocal, toCanvas), image.get(), false, 0, 0, 0, opacity});
    }

    void addText(ui::Text* text, const AffineTransform& toCanvas, float opacity) {
        const TextLayout layout = text->getTextLayout();
        _masks.push_back(TextMaskCache::getInstance()->get(text->getFont(), text->getString(),
                                                           text->getFontSize(), layout));
        const TextMask& mask = *_masks.back();
        if (mask.empty()) return;
        _maskImages.push_back(std::make_unique<CairoImage>(CAIRO_FORMAT_A8, mask.width, mask.height,
                                                           mask.coverage.data(), mask.width));
        // The mask's top edge sits on the top of the text's box; its rows run top-down.
        const double top = layout.area.height > 0 ? layout.area.height : mask.height;
        cairo_matrix_t maskToLocal;
        cairo_matrix_init(&maskToLocal, 1, 0, 0, -1, 0, top);
        const Color4B& c = text->getTextColor();
        const Color3B& tint = text->getColor();
        _draws.push_back({onDevice(maskToLocal, toCanvas), _maskImages.back().get(), true,
                          c.b * tint.b / 65025.0, c.g * tint.g / 65025.0, c.r * tint.r / 65025.0,
                          c.a / 255.0 * opacity});
    }

    std::map<const Texture2D*, std::unique_ptr<CairoImage>> _images;
    std::vector<std::shared_ptr<const TextMask>> _masks;
    std::vector<std::unique_ptr<CairoImage>> _maskImages;
    std::vector<CairoDraw> _draws;
    cairo_surface_t* _surface = nullptr;
    cairo_t* _cr = nullptr;
};

// The project's renderer on its own canvas.
struct ProjectFrame {
    Canvas canvas{kWidth, kHeight};
    Renderer renderer{canvas};
    void draw(Scene* scene) {
        canvas.clear(Color4B::BLACK);
        renderer.render(scene);
    }
};

// Share of pixels (in %) whose straight-alpha colour differs between the project's canvas and cairo's
// surface (premultiplied, top row first, in the project's byte order).
double differingPercent(const Canvas& canvas, const CairoFrame& cairo) {
    const std::vector<uint8_t> ours = canvas.toRGBA();
    std::size_t differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        const auto* row =
            reinterpret_cast<const uint8_t*>(cairo.pixels()) + static_cast<std::size_t>(y) * cairo.stride();
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = row + x * 4;
            const uint8_t* q = &ours[(static_cast<std::size_t>(y) * kWidth + x) * 4];
            const int a = p[3];
            auto straight = [a](uint8_t v) { return a == 0 ? 0 : std::min(255, (v * 255 + a / 2) / a); };
            const bool same =
                a == q[3] &&
                (a == 0 || (straight(p[0]) == q[0] && straight(p[1]) == q[1] && straight(p[2]) == q[2]));
            differing += !same;
        }
    }
    return 100.0 * static_cast<double>(differing) / (static_cast<double>(kWidth) * kHeight);
}

int spritesOf(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}
int textsOf(const benchmark::State& state) {
    return static_cast<int>(state.range(1));
}

void BM_Project(benchmark::State& state) {
    SceneUnderTest under(spritesOf(state), textsOf(state));
    ProjectFrame project;
    for (auto _ : state) {
        project.draw(under.scene);
        benchmark::DoNotOptimize(project.canvas.getPixel(640, 360));
    }
}

void cairoFrames(benchmark::State& state, int filter) {
    SceneUnderTest under(spritesOf(state), textsOf(state));
    ProjectFrame project;
    project.draw(under.scene);
    CairoFrame cairo(under.scene);
    for (auto _ : state) {
        cairo.draw(filter);
        benchmark::DoNotOptimize(cairo.pixels()[kWidth * kHeight / 2]);
    }
    state.counters["differing_pct"] = differingPercent(project.canvas, cairo);
}

void BM_CairoNearest(benchmark::State& state) {
    cairoFrames(state, 0);
}

void BM_CairoBilinear(benchmark::State& state) {
    cairoFrames(state, 1);
}

// Alternating the two frames within each iteration lets both meet the same load from the rest of the
// machine, so that their ratio holds even when the times themselves wander.
void BM_ProjectOverCairo(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    SceneUnderTest under(spritesOf(state), textsOf(state));
    ProjectFrame project;
    CairoFrame cairo(under.scene);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        project.draw(under.scene);
        benchmark::DoNotOptimize(project.canvas.getPixel(640, 360));
        const Clock::time_point t1 = Clock::now();
        cairo.draw(0);
        benchmark::DoNotOptimize(cairo.pixels()[kWidth * kHeight / 2]);
        const Clock::time_point t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        theirs += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["project_ms"] = ours / n * 1e3;
    state.counters["cairo_ms"] = theirs / n * 1e3;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
    state.counters["differing_pct"] = differingPercent(project.canvas, cairo);
}

// The scenes of render_bench: 50, 200 and 800 sprites with 20 texts, 200 sprites alone, 20 texts alone.
void scenes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"sprites", "texts"});
    for (const auto& [sprites, texts] :
         {std::pair{50, 20}, std::pair{200, 20}, std::pair{800, 20}, std::pair{200, 0}, std::pair{0, 20}})
        b->Args({sprites, texts});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Project)->Apply(scenes);
BENCHMARK(BM_CairoNearest)->Apply(scenes);
BENCHMARK(BM_CairoBilinear)->Apply(scenes);
BENCHMARK(BM_ProjectOverCairo)->Apply(scenes)->UseManualTime();

}  // namespace
