// Textures by file, decoded once and shared until removed.
#pragma once

#include <cstddef>
#include <string>

#include "engine/base/RefContainers.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Texture2D.h"

namespace eng {

class TextureCache {
public:
    static TextureCache* getInstance();
    // Drops every texture and the cache itself; for tests.
    static void destroyInstance();

    // The texture of a resource name or full path, resolved through FileUtils and kept under the
    // full path. nullptr when the file is missing (silently: a headless run may have no pictures) or
    // cannot be decoded (logged).
    Texture2D* addImage(const std::string& nameOrPath);
    // A texture of the picture, kept under the key; an existing texture of that key is returned.
    Texture2D* addImage(const Image* image, const std::string& key);
    // nullptr when not cached; the key is a resource name, a full path or an addImage key.
    Texture2D* getTextureForKey(const std::string& key) const;

    // Forgets cached textures; holders keep their own references, the next addImage reads again.
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    std::size_t getTextureCount() const { return _textures.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& nameOrPath) const;
    Map<std::string, Texture2D*> _textures;
};

}  // namespace eng
