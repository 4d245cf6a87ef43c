// Text metrics and coverage masks on FreeType, with a fixed metric when the font file cannot be opened.
#include "engine/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"

namespace eng {

namespace {

#ifdef DEADHOLM_DEFAULT_FONT
// Measures and draws UTF-8 text with shared fonts, kept in one registry by resolved path. A font
// whose face did not open has a null face pointer, and each metric or drawing step then takes the
// fixed-metric branch. Measuring and drawing share the same route: decode to code points, split at
// newlines, sum advances in font units, then scale to the clamped size. The registry's mutex
// guards the map and default path; each font's own mutex guards its advance cache and glyph
// drawing.
const char* const kBuiltInDefaultPath = DEADHOLM_DEFAULT_FONT;
#else
const char* const kBuiltInDefaultPath = "";
#endif

// Multiples of the font size: at size 20 a glyph advances 12, a line is 24 tall and its baseline
// lies 20 below its top.
constexpr float kFallbackAdvance = 0.6f;
constexpr float kFallbackLineHeight = 1.2f;
constexpr float kFallbackAscender = 1.0f;

struct Registry {
    std::mutex mutex;
    std::string defaultPath = kBuiltInDefaultPath;
    std::map<std::string, std::unique_ptr<Font>> fonts;  // by resolved path; "" holds the default
};

Registry& registry() {
    static Registry r;
    return r;
}

// A directory counts as missing too, so only regular files reach FreeType.
bool fileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The result has at least one line: "" gives one empty line and "a\n" gives two, which is why
// empty text still measures one line height.
std::vector<std::vector<char32_t>> splitLines(const std::vector<char32_t>& text) {
    std::vector<std::vector<char32_t>> lines(1);
    for (char32_t ch : text) {
        if (ch == U'\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(ch);
        }
    }
    return lines;
}

float clampSize(float fontSize) {
    // The negated test turns NaN into 0 along with zero and negative sizes.
    if (!(fontSize > 0)) return 0;
    return std::min(fontSize, Font::kMaxFontSize);
}

}  // namespace

struct Font::FaceData {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Kept unscaled, so one entry per code point serves every font size.
    std::unordered_map<char32_t, float> advances;  // font units
    // The face belongs to the library and must be released first. Either pointer may still be null
    // when opening stopped halfway.
    ~FaceData() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

Font::Font(const std::string& path) : _path(path) {
    auto data = std::make_unique<FaceData>();
    if (path.empty() || FT_Init_FreeType(&data->library) != 0 ||
        FT_New_Face(data->library, path.c_str(), 0, &data->face) != 0 || data->face->units_per_EM == 0) {
        // Leaving _face null marks the font as fallback, and the local data releases whatever was
        // opened. A face with zero units per em is refused because scale() divides by that number.
        return;
    }
    _face = std::move(data);
}

Font::~Font() = default;

Font* Font::getDefault() {
    return get("");
}

Font* Font::get(const std::string& fontName) {
    std::string path;
    if (!fontName.empty()) {
        path = fontName[0] == '/' ? fontName : FileUtils::getInstance()->fullPathForFilename(fontName);
        // A name that leads to no file becomes the empty path, which is the registry key of the
        // default font.
        if (!fileExists(path)) path.clear();
    }
    Registry& r = registry();
    // Held while the file is opened too, so two threads asking for the same font end up with one
    // shared object.
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.fonts.find(path);
    if (it != r.fonts.end()) return it->second.get();
    std::unique_ptr<Font> font(new Font(path.empty() ? r.defaultPath : path));
    // The file exists but FreeType cannot use it. The default is returned or created under the key
    // "", and nothing is stored under the failing path, so a later request tries the file again.
    if (font->isFallback() && !path.empty()) {
        log("Font: cannot read font '%s'; using the default font", fontName.c_str());
        auto def = r.fonts.find("");
        if (def != r.fonts.end()) return def->second.get();
        font.reset(new Font(r.defaultPath));
        path.clear();
    }
    if (font->isFallback()) {
        log("Font: cannot open the default font '%s'; using fixed metrics (0.6 x size per glyph, 1.2 x size "
            "per line)",
            r.defaultPath.c_str());
    }
    Font* result = font.get();
    r.fonts[path] = std::move(font);
    return result;
}

void Font::resetAll() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.fonts.clear();
}

void Font::setDefaultFontPath(const std::string& path) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.defaultPath = path;
}

// Pixels per font unit: with 2048 units per em, size 32 gives 1/64, so an advance of 1024 becomes
// 16 pixels. Fallback advances are already fractions of the size, so there the size itself is the
// factor.
float Font::scale(float fontSize) const {
    if (!_face) return fontSize;
    return fontSize / static_cast<float>(_face->face->units_per_EM);
}

// Callers must hold _mutex, since a first look-up writes to the advance cache even though the
// method is const.
float Font::advanceUnits(char32_t ch) const {
    if (ch < 0x20) return 0;  // control characters take no room
    if (!_face) return kFallbackAdvance;
    auto it = _face->advances.find(ch);
    if (it != _face->advances.end()) return it->second;
    FT_Fixed advance = 0;
    FT_UInt index = FT_Get_Char_Index(_face->face, ch);
    // Index 0, for a character the font lacks, yields the advance of the font's missing glyph. A
    // failed query is cached as 0.
    if (FT_Get_Advance(_face->face, index, FT_LOAD_NO_SCALE, &advance) != 0) advance = 0;
    float units = static_cast<float>(advance);
    _face->advances.emplace(ch, units);
    return units;
}

float Font::lineHeight(float fontSize) const {
    float size = clampSize(fontSize);
    if (!_face) return kFallbackLineHeight * size;
    return static_cast<float>(_face->face->height) * scale(size);
}

float Font::ascender(float fontSize) const {
    float size = clampSize(fontSize);
    if (!_face) return kFallbackAscender * size;
    return static_cast<float>(_face->face->ascender) * scale(size);
}

float Font::lineWidth(const std::string& utf8Line, float fontSize) const {
    std::vector<char32_t> text = decodeUtf8(utf8Line);
    std::lock_guard<std::mutex> lock(_mutex);
    float units = 0;
    // A newline is a control character and adds nothing here.
    for (char32_t ch : text) units += advanceUnits(ch);
    return units * scale(clampSize(fontSize));
}

Size Font::measure(const std::string& utf8, float fontSize) const {
    float size = clampSize(fontSize);
    std::vector<std::vector<char32_t>> lines = splitLines(decodeUtf8(utf8));
    float widest = 0;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        for (const auto& line : lines) {
            float units = 0;
            for (char32_t ch : line) units += advanceUnits(ch);
            widest = std::max(widest, units);
        }
    }
    // With fallback metrics at size 10, "ab\nc" has a widest line of 1.2 units, giving a width of
    // 12 and a height of 2 x 12 = 24.
    return Size(widest * scale(size), static_cast<float>(lines.size()) * lineHeight(size));
}

TextMask Font::rasterize(const std::string& utf8, float fontSize, const TextLayout& layout) const {
    TextMask mask;
    float size = clampSize(fontSize);
    if (utf8.empty() || size <= 0) return mask;
    // measure() locks _mutex itself, so it has to run before the lock taken further down;
    // std::mutex cannot be locked twice by one thread.
    Size measured = measure(utf8, size);
    // Alignment works in the area as given; the mask covers it in whole pixels, so a fractional last row or
    // column (the bottom of a descender, an underscore) is kept rather than cut off.
    float w = layout.area.width > 0 ? layout.area.width : std::ceil(measured.width);
    float h = layout.area.height > 0 ? layout.area.height : std::ceil(measured.height);
    const double pixelsWide = std::ceil(static_cast<double>(w)),
                 pixelsHigh = std::ceil(static_cast<double>(h));
    // Written so that NaN sizes are refused as well. The product is taken in double, so huge areas
    // cannot overflow before the comparison; 4096 x 4096 just passes.
    if (!(pixelsWide >= 1 && pixelsHigh >= 1) ||
        pixelsWide * pixelsHigh > static_cast<double>(kMaxMaskPixels)) {
        return mask;
    }
    mask.width = static_cast<int>(pixelsWide);
    mask.height = static_cast<int>(pixelsHigh);
    mask.coverage.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);

    std::vector<std::vector<char32_t>> lines = splitLines(decodeUtf8(utf8));
    float lh = lineHeight(size);
    float total = lh * static_cast<float>(lines.size());
    // May be negative when the text is taller than the area: height 20 with 24 of text, centred,
    // starts at -2, and the drawing code clips the rows outside.
    float top = layout.vAlign == TextVAlignment::TOP      ? 0
                : layout.vAlign == TextVAlignment::CENTER ? (h - total) / 2
                                                          : h - total;
    std::lock_guard<std::mutex> lock(_mutex);
    // FreeType takes sizes in 1/64 points, and at 72 dpi a point is one pixel. The zero width
    // means the same as the height.
    if (_face) FT_Set_Char_Size(_face->face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float units = 0;
        for (char32_t ch : lines[i]) units += advanceUnits(ch);
        float lw = units * scale(size);
        float x = layout.hAlign == TextHAlignment::LEFT     ? 0
                  : layout.hAlign == TextHAlignment::CENTER ? (w - lw) / 2
                                                            : w - lw;
        float lineTop = top + lh * static_cast<float>(i);
        if (_face) {
            // ascender() takes no lock, which allows calling it while _mutex is held.
            drawLine(mask, lines[i], size, x, lineTop + ascender(size));
        } else {
            drawFallbackLine(mask, lines[i], size, x, lineTop);
        }
    }
    return mask;
}

// Expects _mutex held and the character size already set on the face, as rasterize() does.
void Font::drawLine(TextMask& mask, const std::vector<char32_t>& line, float fontSize, float penX,
                    float baselineY) const {
    FT_Face face = _face->face;
    int baseline = static_cast<int>(std::lround(baselineY));
    for (char32_t ch : line) {
        float advance = advanceUnits(ch) * scale(fontSize);
        // Pen 10.25 splits into pixel 10 and a shift of 16/64. Rounding down keeps the shift
        // non-negative left of the mask as well: -0.25 gives pixel -1 and 48/64.
        float originX = std::floor(penX);
        // The fractional pen position goes into the outline so glyph placement follows the unhinted metrics.
        FT_Vector delta{static_cast<FT_Pos>(std::lround((penX - originX) * 64)), 0};
        FT_Set_Transform(face, nullptr, &delta);
        if (ch >= 0x20 && FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) == 0) {
            const FT_Bitmap& bmp = face->glyph->bitmap;
            int left = static_cast<int>(originX) + face->glyph->bitmap_left;
            // bitmap_top counts upwards from the baseline while mask rows count downwards.
            int rowTop = baseline - face->glyph->bitmap_top;
            for (unsigned int row = 0; row < bmp.rows; ++row) {
                int y = rowTop + static_cast<int>(row);
                if (y < 0 || y >= mask.height) continue;
                // Rows are pitch bytes apart, which may be more than the bitmap's width.
                const unsigned char* src = bmp.buffer + static_cast<long>(row) * bmp.pitch;
                for (unsigned int col = 0; col < bmp.width; ++col) {
                    int x = left + static_cast<int>(col);
                    if (x < 0 || x >= mask.width) continue;
                    uint8_t& dst = mask.coverage[static_cast<std::size_t>(y) * mask.width + x];
                    // Taking the larger value keeps a neighbour's ink where glyph bitmaps overlap;
                    // a plain copy would erase it with empty pixels.
                    dst = std::max<uint8_t>(dst, src[col]);
                }
            }
        }
        penX += advance;
    }
    // The transform stays on the shared face, so the last glyph's shift is cleared for later
    // users.
    FT_Set_Transform(face, nullptr, nullptr);
}

void Font::drawFallbackLine(TextMask& mask, const std::vector<char32_t>& line, float fontSize, float penX,
                            float lineTop) const {
    for (char32_t ch : line) {
        // At size 10 with the pen at 0 the box covers columns 1 to 4 and rows 2 to 9, leaving a
        // gap before the next glyph at 6. Spaces and control characters draw nothing.
        if (ch > 0x20) {
            int x0 = static_cast<int>(std::lround(penX + 0.1f * fontSize));
            int x1 = static_cast<int>(std::lround(penX + 0.5f * fontSize));
            int y0 = static_cast<int>(std::lround(lineTop + 0.2f * fontSize));
            int y1 = static_cast<int>(std::lround(lineTop + 1.0f * fontSize));
            for (int y = std::max(y0, 0); y < std::min(y1, mask.height); ++y) {
                for (int x = std::max(x0, 0); x < std::min(x1, mask.width); ++x) {
                    mask.coverage[static_cast<std::size_t>(y) * mask.width + x] = 255;
                }
            }
        }
        penX += advanceUnits(ch) * fontSize;
    }
}

std::vector<char32_t> Font::decodeUtf8(const std::string& utf8) {
    std::vector<char32_t> out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        // The lead byte's high bits give the number of bytes that follow; -1 marks a stray
        // continuation byte or a lead byte of no valid form.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 ||
            (extra > 0 && i + static_cast<std::size_t>(extra) >= n)) {  // bad or cut-off lead byte
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 following bytes. C3 A9
        // starts as 3, then (3 << 6) | 0x29 gives U+00E9.
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = s[i + static_cast<std::size_t>(k)];
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point allowed for each length; C0 80 decodes to 0, below 0x80, and is
        // rejected as overlong.
        static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so a valid character after a broken lead survives: C3 41
            // gives U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace eng
