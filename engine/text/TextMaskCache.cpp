// The cache of text masks: lookup by content, least recently used masks dropped first.
#include "engine/text/TextMaskCache.h"

#include <functional>

namespace eng {

namespace {
// Serves text masks from a map keyed by content and builds one through the font when it is absent.
// The map owns the keys and masks, while the age list orders pointers to those keys by last use,
// so map, list and pixel total must change together under the cache's mutex. Callers share
// ownership of a mask, so one they still hold outlives its eviction.
TextMaskCache* gInstance = nullptr;
std::mutex gInstanceMutex;

std::size_t pixelsOf(const TextMask& mask) {
    return mask.coverage.size();
}
}  // namespace

TextMaskCache* TextMaskCache::getInstance() {
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    if (!gInstance) gInstance = new TextMaskCache();
    return gInstance;
}

void TextMaskCache::destroyInstance() {
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    delete gInstance;
    gInstance = nullptr;
}

bool TextMaskCache::Key::operator==(const Key& o) const {
    return fallback == o.fallback && fontSize == o.fontSize && width == o.width && height == o.height &&
           hAlign == o.hAlign && vAlign == o.vAlign && text == o.text && fontPath == o.fontPath;
}

std::size_t TextMaskCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::string>()(k.text);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>()(k.fontPath));
    mix(std::hash<float>()(k.fontSize));
    mix(std::hash<float>()(k.width));
    mix(std::hash<float>()(k.height));
    // The alignments give 0 to 8, so adding 16 for a fallback font cannot coincide with another
    // combination.
    mix(static_cast<std::size_t>(k.hAlign) * 3 + static_cast<std::size_t>(k.vAlign) + (k.fallback ? 16 : 0));
    return h;
}

std::shared_ptr<const TextMask> TextMaskCache::get(const Font* font, const std::string& text, float fontSize,
                                                   const TextLayout& layout) {
    if (!font) return nullptr;
    Key key{font->getPath(),   font->isFallback(), text,          fontSize,
            layout.area.width, layout.area.height, layout.hAlign, layout.vAlign};
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto it = _masks.find(key);
        if (it != _masks.end()) {
            // splice moves the list node without invalidating iterators, so the entry's stored age
            // stays correct.
            _ages.splice(_ages.begin(), _ages, it->second.age);
            return it->second.mask;
        }
    }
    // Rasterised outside the lock: the font has its own, and a slow text must not hold up the others.
    auto mask = std::make_shared<const TextMask>(font->rasterize(text, fontSize, layout));
    std::lock_guard<std::mutex> lock(_mutex);
    ++_builds;
    // The lock was released while drawing, so the key may exist by now; try_emplace then keeps the
    // existing entry. A new entry's age is filled in just below.
    auto [it, inserted] = _masks.try_emplace(std::move(key), Entry{mask, {}});
    if (!inserted) {  // another thread built the same mask meanwhile
        _ages.splice(_ages.begin(), _ages, it->second.age);
        return it->second.mask;
    }
    // Pointers to keys in an unordered_map survive rehashing, so the list can refer to them until
    // their entry is erased.
    _ages.push_front(&it->first);
    it->second.age = _ages.begin();
    _pixels += pixelsOf(*mask);
    evict();
    return mask;
}

// Drops the least recently used masks beyond the bounds; the newest always stays, however large.
void TextMaskCache::evict() {
    // Runs with _mutex held. Keeping one entry means a single mask above kMaxPixels is still
    // cached instead of being dropped at once.
    while (_ages.size() > 1 && (_masks.size() > kMaxMasks || _pixels > kMaxPixels)) {
        auto it = _masks.find(*_ages.back());
        _pixels -= pixelsOf(*it->second.mask);
        _ages.pop_back();
        // Erased last, because this frees both the key that the list pointed to and the mask whose
        // pixels were subtracted.
        _masks.erase(it);
    }
}

// The build count carries on across a clear.
void TextMaskCache::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _ages.clear();
    _masks.clear();
    _pixels = 0;
}

uint64_t TextMaskCache::getBuildCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _builds;
}

std::size_t TextMaskCache::size() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _masks.size();
}

}  // namespace eng
