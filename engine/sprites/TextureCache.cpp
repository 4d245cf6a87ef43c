// The texture cache, keyed by the resolved full path of each picture.
#include "engine/sprites/TextureCache.h"

#include "engine/io/FileUtils.h"

namespace eng {

namespace {
// Creates textures on first request and hands the same object to later callers. Files are kept
// under the full path that FileUtils resolves, pictures from memory under the caller's own key,
// and keyFor lets lookup and removal accept either.
TextureCache* gInstance = nullptr;
}

TextureCache* TextureCache::getInstance() {
    if (!gInstance) gInstance = new TextureCache();
    return gInstance;
}

void TextureCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

std::string TextureCache::keyFor(const std::string& nameOrPath) const {
    // An exact key wins, since the key of a picture from memory need not name a file. Otherwise
    // the name is resolved to a path.
    if (_textures.contains(nameOrPath)) return nameOrPath;
    return FileUtils::getInstance()->fullPathForFilename(nameOrPath);
}

Texture2D* TextureCache::addImage(const std::string& nameOrPath) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(nameOrPath);
    if (fullPath.empty()) return nullptr;
    if (Texture2D* cached = _textures.at(fullPath)) return cached;
    Texture2D* texture = Texture2D::createWithFile(fullPath);
    // A failed decode is not remembered, so the next call tries the file again.
    if (texture) _textures.insert(fullPath, texture);
    return texture;
}

Texture2D* TextureCache::addImage(const Image* image, const std::string& key) {
    // On a hit the given image is ignored, even if its pixels differ.
    if (Texture2D* cached = _textures.at(key)) return cached;
    Texture2D* texture = Texture2D::createWithImage(image, key);
    if (texture) _textures.insert(key, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    if (key.empty()) return nullptr;
    return _textures.at(keyFor(key));
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (const std::string& key : _textures.keys()) {
        if (_textures.at(key) == texture) _textures.erase(key);
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (!key.empty()) _textures.erase(keyFor(key));
}

void TextureCache::removeAllTextures() {
    _textures.clear();
}

}  // namespace eng
