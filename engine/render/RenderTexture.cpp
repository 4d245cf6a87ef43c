// Drawing into, reading back and saving an off-screen picture.
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "engine/base/MainQueue.h"
#include "engine/base/RefContainers.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Creation.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Image.h"

namespace eng {

namespace {

// Wraps one Canvas as an off-screen picture. Between begin and end a flag lets visit hand the
// canvas to a short-lived Renderer, which draws a node tree into it; clearing, reading back and
// saving do not look at that flag. Saving builds on newImage, which copies the pixels into an
// Image, then writes the file at once and leaves the callback to the main queue. Float colour
// components are clamped to 0..1 and rounded to bytes, so 0.5 becomes 128.
uint8_t channel(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

bool endsWithPng(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    // The lambda takes unsigned char because tolower is undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png";
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    return finishCreation(new (std::nothrow) RenderTexture(),
                          [width, height](RenderTexture* t) { return t->init(width, height); });
}

bool RenderTexture::init(int width, int height) {
    // Tested before the Canvas is built, since the Canvas clamps larger sides and the texture
    // would come out smaller than asked.
    if (width < 1 || height < 1 || width > Canvas::kMaxSide || height > Canvas::kMaxSide) {
        log("RenderTexture: size %dx%d refused", width, height);
        return false;
    }
    _canvas.reset(new (std::nothrow) Canvas(width, height));
    return _canvas != nullptr;
}

void RenderTexture::begin() {
    _drawing = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    clear(r, g, b, a);
    begin();
}

void RenderTexture::visit(Node* node) {
    if (!_drawing) {
        log("RenderTexture: visit outside begin/end ignored");
        return;
    }
    // A new Renderer for each visit carries no clip or stencil state over; successive visits
    // simply add to the same pixels.
    Renderer renderer(*_canvas);
    renderer.setPlaceholdersEnabled(_placeholders);
    renderer.render(node);
}

void RenderTexture::end() {
    _drawing = false;
}

void RenderTexture::render(Node* node) {
    begin();
    visit(node);
    end();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    _canvas->clear(Color4B(channel(r), channel(g), channel(b), channel(a)));
}

Image* RenderTexture::newImage() const {
    auto* image = new (std::nothrow) Image();
    if (!image) return nullptr;
    std::vector<uint8_t> rgba = _canvas->toRGBA();
    image->initWithRawData(rgba.data(), rgba.size(), _canvas->width(), _canvas->height());
    image->autorelease();
    return image;
}

bool RenderTexture::isPlainFileName(const std::string& fileName) {
    // Two dots are refused anywhere in the name, so "a..png" fails as well as "../a.png".
    if (fileName.empty() || fileName.find("..") != std::string::npos) return false;
    return std::none_of(fileName.begin(), fileName.end(),
                        [](unsigned char c) { return c == '/' || c == '\\' || c < 0x20 || c == 0x7f; });
}

bool RenderTexture::saveToFile(const std::string& fileName, Format format, bool isRGBA,
                               const SaveCallback& callback) {
    if (!isPlainFileName(fileName)) {
        log("RenderTexture: file name \"%s\" refused: it must be a plain name in the writable folder",
            fileName.c_str());
        return false;
    }
    if (format != Format::PNG || !endsWithPng(fileName)) {
        log("RenderTexture: cannot save %s: only PNG files ending in .png are written", fileName.c_str());
        return false;
    }
    const std::string path = FileUtils::getInstance()->getWritablePath() + fileName;
    Image* image = newImage();
    if (!image || !image->saveToFile(path, !isRGBA)) {
        log("RenderTexture: writing %s failed", path.c_str());
        return false;
    }
    if (callback) {
        // The RefPtr holds a reference until the queued call is done; callback and path are
        // captured by copy because this call's variables are gone by then.
        RefPtr<RenderTexture> self(this);
        MainQueue::post([self, callback, path] { callback(self.get(), path); });
    }
    return true;
}

}  // namespace eng
