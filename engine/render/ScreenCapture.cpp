// Drawing the director's screen and saving it.
#include "engine/render/ScreenCapture.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/MainQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/sprites/Image.h"

namespace eng {
namespace utils {

namespace {

// Consulted only by the overloads that take no `placeholders` argument, at the moment they are
// called; an explicit argument overrides it for that one picture.
bool g_placeholdersShown = false;

// Rounds up so that a fractional edge still gets a whole pixel: 1279.2 becomes 1280. NaN, infinity
// and anything below 1 take the fallback, so 0.5 does not become 1. The check has to precede the
// cast, because converting NaN to int is undefined.
int side(float v, int fallback) {
    if (!std::isfinite(v) || v < 1) return fallback;
    return static_cast<int>(std::min(std::ceil(v), static_cast<float>(Canvas::kMaxSide)));
}

}  // namespace

Size getScreenPictureSize() {
    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) return Size(1280, 720);
    Size visible = director->getVisibleSize();
    // Each side falls back on its own: a visible size of 0 x 600 gives 1280 x 600.
    return Size(static_cast<float>(side(visible.width, 1280)), static_cast<float>(side(visible.height, 720)));
}

void setPlaceholdersShown(bool shown) {
    g_placeholdersShown = shown;
}

bool arePlaceholdersShown() {
    return g_placeholdersShown;
}

void renderScreen(Canvas& canvas) {
    renderScreen(canvas, g_placeholdersShown);
}

void renderScreen(Canvas& canvas, bool placeholders) {
    canvas.clear(Color4B::BLACK);
    Director* director = Director::getInstance();
    Renderer renderer(canvas);
    renderer.setPlaceholdersEnabled(placeholders);
    TransitionFade* fade = director->getActiveTransition();
    Scene* shown = director->getRunningScene();
    // The incoming scene is already the running one while a fade lasts, so the first half must
    // fetch the outgoing scene from the fade. From progress 0.5 on, the running scene is right.
    if (fade && !fade->showsInScene()) shown = fade->getOutScene();
    // The visible origin is (0, 0) under every policy, so design points are canvas pixels.
    renderer.render(shown);
    // Drawn after the scene so that the colour lies over it. Bytes are scaled to 0..1: a
    // fadeAlpha() of 51 gives an alpha of 0.2.
    if (fade) {
        Paint paint;
        const Color3B& c = fade->getFadeColor();
        paint.modulate = Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, fade->fadeAlpha() / 255.0f);
        canvas.fillRect(AffineTransform::IDENTITY,
                        Rect(0, 0, static_cast<float>(canvas.width()), static_cast<float>(canvas.height())),
                        paint);
    }
}

Image* captureScreenImage() {
    return captureScreenImage(g_placeholdersShown);
}

Image* captureScreenImage(bool placeholders) {
    const Size size = getScreenPictureSize();
    Canvas canvas(static_cast<int>(size.width), static_cast<int>(size.height));
    renderScreen(canvas, placeholders);
    auto* image = new (std::nothrow) Image();
    if (!image) return nullptr;
    std::vector<uint8_t> rgba = canvas.toRGBA();
    // The image copies the pixels, so `rgba` may go out of scope on return.
    image->initWithRawData(rgba.data(), rgba.size(), canvas.width(), canvas.height());
    image->autorelease();
    return image;
}

void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured,
                   const std::string& fileName) {
    bool ok = false;
    std::string path;
    // Checked before the name is joined to the folder; a refused name leaves `path` empty, and the
    // callback receives that empty string.
    if (!RenderTexture::isPlainFileName(fileName)) {
        log("captureScreen: file name \"%s\" refused: it must be a plain name in the writable folder",
            fileName.c_str());
    } else {
        path = FileUtils::getInstance()->getWritablePath() + fileName;
        Image* image = captureScreenImage();
        ok = image && image->saveToFile(path);
        if (!ok) log("captureScreen: writing %s failed", path.c_str());
    }
    // Captures by value, since the arguments and locals may be gone when the queue runs this.
    if (afterCaptured) MainQueue::post([afterCaptured, ok, path] { afterCaptured(ok, path); });
}

}  // namespace utils
}  // namespace eng
