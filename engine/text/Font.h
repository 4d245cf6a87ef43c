// Text metrics and 8-bit coverage masks of UTF-8 strings, from a TrueType font or a fixed fallback metric.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace eng {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// One byte of coverage per pixel (0 = empty, 255 = fully covered), rows top first.
struct TextMask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // width * height bytes
    uint8_t at(int x, int y) const { return coverage[static_cast<std::size_t>(y) * width + x]; }
    bool empty() const { return width <= 0 || height <= 0; }
};

// How a text is laid out inside the mask.
struct TextLayout {
    // Mask size; a zero width or height takes the measured size of the text in that direction. The mask
    // has whole pixels: a fractional size is rounded up (the text is aligned in the size as given).
    Size area;
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
};

// Metrics are computed from unhinted advances in font units, so they are exactly proportional to the font
// size and do not depend on the machine. Lines are split on '\n'; each line is one line height tall.
// Kerning is not applied. A Font is shared and lives until `resetAll`.
class Font {
public:
    // Largest font size honoured; bigger sizes are clamped. Masks larger than kMaxMaskPixels are refused.
    static constexpr float kMaxFontSize = 1024.0f;
    static constexpr long kMaxMaskPixels = 4096L * 4096L;

    // The font of the compile-time default path (DEADHOLM_DEFAULT_FONT), or the fixed metric when the file
    // cannot be opened (logged once).
    static Font* getDefault();
    // A font file found through FileUtils (or an absolute path); an empty or unknown name gives the default.
    static Font* get(const std::string& fontName);
    // Drops every loaded font (tests); pointers handed out earlier become invalid.
    static void resetAll();
    // Path used by getDefault; for tests that need the missing-file fallback. Takes effect after resetAll.
    static void setDefaultFontPath(const std::string& path);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Width of the widest line and lines × lineHeight. The empty text measures (0, lineHeight).
    Size measure(const std::string& utf8, float fontSize) const;
    float lineHeight(float fontSize) const;
    // Distance from the top of a line to its baseline.
    float ascender(float fontSize) const;
    // Width of one line (no '\n' handling).
    float lineWidth(const std::string& utf8Line, float fontSize) const;

    // Draws the text's glyphs into a mask laid out as `layout` says. An empty text, a non-positive size or
    // an oversized area gives an empty mask. The fallback metric draws each non-space glyph as a box.
    TextMask rasterize(const std::string& utf8, float fontSize,
                       const TextLayout& layout = TextLayout()) const;

    // True when this font uses the fixed metric (0.6 × size per glyph, 1.2 × size per line).
    bool isFallback() const { return _face == nullptr; }
    const std::string& getPath() const { return _path; }

    // Decodes UTF-8; an invalid byte becomes U+FFFD.
    static std::vector<char32_t> decodeUtf8(const std::string& utf8);

private:
    struct FaceData;
    explicit Font(const std::string& path);
    float advanceUnits(char32_t ch) const;
    float scale(float fontSize) const;
    void drawLine(TextMask& mask, const std::vector<char32_t>& line, float fontSize, float penX,
                  float baselineY) const;
    void drawFallbackLine(TextMask& mask, const std::vector<char32_t>& line, float fontSize, float penX,
                          float lineTop) const;

    std::string _path;
    std::unique_ptr<FaceData> _face;  // null for the fallback metric
    mutable std::mutex _mutex;        // FreeType faces are not safe to share between threads
};

}  // namespace eng
