// A decoded image kept in memory as straight-alpha RGBA8 rows, top row first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/sprites/Image.h"

namespace eng {

class Texture2D : public Ref {
public:
    // Decodes a PNG file given by full path; nullptr when it cannot be read. Autoreleased.
    static Texture2D* createWithFile(const std::string& fullPath);
    // A texture of the given pixels (width * height * 4 bytes); autoreleased.
    static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                       const std::string& name = "");
    // A texture holding a copy of the picture's pixels; nullptr for an empty picture. Autoreleased.
    static Texture2D* createWithImage(const Image* image, const std::string& name = "");

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    // Straight-alpha RGBA8, top row first.
    const std::vector<uint8_t>& getPixels() const { return _pixels; }
    // The same texels premultiplied once at creation and packed a word each (R, G, B, A in memory order),
    // as the renderer draws them.
    const std::vector<uint32_t>& getPremultipliedPixels() const { return _premultiplied; }
    // The path it was loaded from, or the name it was given.
    const std::string& getPath() const { return _path; }

private:
    Texture2D() = default;
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
    std::vector<uint32_t> _premultiplied;
    std::string _path;
};

}  // namespace eng
