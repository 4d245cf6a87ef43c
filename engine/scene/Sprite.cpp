// A node showing a texture rectangle or a sprite frame.
#include "engine/scene/Sprite.h"

#include <new>

#include "engine/io/Log.h"
#include "engine/scene/Creation.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

namespace eng {

// Builds a sprite from an image file, a texture or a sprite frame, and swaps that picture later.
// Names are first turned into objects by the texture or frame cache, then handed to the pointer
// overloads, which store the state. Frames go through setSpriteFrame and textures through
// setTextureRect, and both set the content size along with the source rectangle. Whether _frame is
// set decides if getOffsetPosition has trimming to account for.
Sprite::Sprite() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Sprite* Sprite::create() {
    return finishCreation(new (std::nothrow) Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return finishCreation(new (std::nothrow) Sprite(), [&file](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return finishCreation(new (std::nothrow) Sprite(),
                          [texture](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return finishCreation(new (std::nothrow) Sprite(),
                          [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return finishCreation(new (std::nothrow) Sprite(),
                          [frame](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return finishCreation(new (std::nothrow) Sprite(),
                          [&name](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

bool Sprite::init() {
    return Node::init();
}

bool Sprite::initWithFile(const std::string& file) {
    // An empty name skips the cache lookup and takes the same failure path as an image that did
    // not load.
    Texture2D* texture = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
    if (!texture) {
        log("Sprite: image '%s' not found", file.c_str());
        return false;
    }
    return initWithTexture(texture);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    // The texture is checked before this line because its size is read here to cover the whole
    // picture.
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture || !Node::init()) return false;
    _texture = texture;
    setTextureRect(rect, rotated);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !Node::init()) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: sprite frame '%s' not found", name.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Returning before the first assignment keeps the current frame, texture and size together.
    if (!frame) return;
    _frame = frame;
    _texture = frame->getTexture();
    _rect = frame->getRect();
    _rectRotated = frame->isRotated();
    // The size is the untrimmed one, so a frame cut down to its visible pixels still takes up its
    // full area in layout.
    setContentSize(frame->getOriginalSize());
}

bool Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: sprite frame '%s' not found; frame unchanged", name.c_str());
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    // Without this, getOffsetPosition would go on applying the old frame's trimming to the new
    // texture.
    _frame.reset();
    _texture = texture;
    // With a null texture the rectangle and content size keep their previous values.
    if (texture) setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()), false);
}

bool Sprite::setTexture(const std::string& file) {
    Texture2D* texture = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
    if (!texture) {
        log("Sprite: image '%s' not found; texture unchanged", file.c_str());
        return false;
    }
    setTexture(texture);
    return true;
}

void Sprite::setTextureRect(const Rect& rect, bool rotated) {
    _rect = rect;
    _rectRotated = rotated;
    // Width and height are not swapped for a turned rectangle, because rect already holds the
    // unrotated size.
    setContentSize(rect.size);
}

Vec2 Sprite::getOffsetPosition() const {
    if (!_frame) return Vec2::ZERO;
    const Size& original = _frame->getOriginalSize();
    // Half the trimmed-away space centres the rectangle, then the frame's offset shifts it. With
    // an original of 100x80, a rectangle of 60x40 and an offset of (5, -10), the result is (20 +
    // 5, 20 - 10) = (25, 10).
    return Vec2((original.width - _rect.size.width) / 2 + _frame->getOffset().x,
                (original.height - _rect.size.height) / 2 + _frame->getOffset().y);
}

}  // namespace eng
