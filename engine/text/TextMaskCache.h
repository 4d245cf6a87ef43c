// Text masks kept between frames, so that a text is rasterised again only when what it shows changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/text/Font.h"

namespace eng {

// A mask is keyed by everything that shapes it: the font (by path, so fonts loaded again after
// Font::resetAll meet their masks again), the text, the font size and the layout (area and alignments).
// Colour and opacity are not part of it: they are applied when the mask is drawn. The least recently
// used masks go once more than kMaxMasks are kept or their pixels exceed kMaxPixels. Safe to share
// between threads.
class TextMaskCache {
public:
    static constexpr std::size_t kMaxMasks = 512;
    static constexpr std::size_t kMaxPixels = 8u * 1024u * 1024u;

    static TextMaskCache* getInstance();
    static void destroyInstance();

    // The mask of the text as font->rasterize would give it; built on the first request and kept.
    // Null for no font.
    std::shared_ptr<const TextMask> get(const Font* font, const std::string& text, float fontSize,
                                        const TextLayout& layout);
    void clear();

    // Masks built since the cache was made (each one a call of Font::rasterize).
    uint64_t getBuildCount() const;
    std::size_t size() const;

private:
    struct Key {
        std::string fontPath;
        bool fallback;
        std::string text;
        float fontSize;
        float width, height;
        TextHAlignment hAlign;
        TextVAlignment vAlign;
        bool operator==(const Key& o) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::shared_ptr<const TextMask> mask;
        std::list<const Key*>::iterator age;
    };
    TextMaskCache() = default;
    void evict();

    mutable std::mutex _mutex;
    std::unordered_map<Key, Entry, KeyHash> _masks;
    std::list<const Key*> _ages;  // most recently used first
    std::size_t _pixels = 0;
    uint64_t _builds = 0;
};

}  // namespace eng
