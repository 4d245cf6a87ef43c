// A decoded picture as straight-alpha RGBA8 rows (top row first), read from and written to PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Image : public Ref {
public:
    // Pictures from outside are bounded: each side and the pixel count.
    static constexpr int kMaxSide = 16384;
    static constexpr long kMaxPixels = 4096L * 4096L;

    Image() = default;

    // Any PNG colour type and bit depth, normalised to RGBA8. False, with getLastError set, on a file
    // that does not resolve through FileUtils, a damaged or truncated PNG, or one over the bounds.
    bool initWithImageFile(const std::string& nameOrPath);
    bool initWithImageData(const unsigned char* data, std::size_t size);
    // Takes width * height * 4 bytes of RGBA8.
    bool initWithRawData(const unsigned char* rgba, std::size_t size, int width, int height);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const std::vector<uint8_t>& getData() const { return _pixels; }
    std::size_t getDataLen() const { return _pixels.size(); }
    // Whether any pixel is not fully opaque.
    bool hasAlpha() const;
    const std::string& getLastError() const { return _lastError; }

    // Writes a PNG (RGBA, or RGB when isToRGB) through FileUtils::writeStringToFile. The format follows
    // the extension; only ".png" can be written here, any other gives false and a log line.
    bool saveToFile(const std::string& fullPath, bool isToRGB = false) const;
    // The PNG bytes of this picture; empty when there is none.
    std::vector<unsigned char> encodePng(bool isToRGB = false) const;

    static bool isPng(const unsigned char* data, std::size_t size);

private:
    bool fail(const std::string& why);
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
    std::string _lastError;
};

}  // namespace eng
