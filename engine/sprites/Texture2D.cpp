// Textures: decoded pictures kept in memory for the software renderer.
#include "engine/sprites/Texture2D.h"

#include <new>
#include <utility>

#include "engine/io/Log.h"
#include "engine/render/Canvas.h"

namespace eng {

// Builds textures that hold a picture twice: its straight-alpha bytes and a premultiplied copy for
// drawing. A file is decoded into a temporary Image, whose pixels createWithImage copies, and both
// routes end in createWithPixels, which checks the size and fills the two buffers.
Texture2D* Texture2D::createWithFile(const std::string& fullPath) {
    Image image;
    if (!image.initWithImageFile(fullPath)) {
        log("Texture2D: %s: %s", fullPath.c_str(), image.getLastError().c_str());
        return nullptr;
    }
    return createWithImage(&image, fullPath);
}

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                       const std::string& name) {
    // The sides are bounded first, and the product is taken in size_t. A 2 by 3 picture must bring
    // exactly 24 bytes.
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return nullptr;
    }
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture) return nullptr;
    texture->_width = width;
    texture->_height = height;
    texture->_pixels = std::move(rgba);
    // One word per pixel, so this is a quarter of the byte count. It must be sized before
    // premultiplyPixels writes into it.
    texture->_premultiplied.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    Canvas::premultiplyPixels(texture->_pixels.data(), texture->_premultiplied.size(),
                              texture->_premultiplied.data());
    texture->_path = name;
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithImage(const Image* image, const std::string& name) {
    if (!image || image->getData().empty()) return nullptr;
    return createWithPixels(image->getWidth(), image->getHeight(), image->getData(), name);
}

}  // namespace eng
