// One named frame of a sprite sheet: a rectangle of a texture, possibly rotated and trimmed.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefContainers.h"
#include "engine/base/Types.h"
#include "engine/sprites/Texture2D.h"

namespace eng {

class SpriteFrame : public Ref {
public:
    // rect: the frame's pixels in the texture (unrotated width and height); rotated: stored turned 90°
    // clockwise in the sheet; offset: centre of the trimmed rect relative to the centre of the original;
    // originalSize: untrimmed size. The texture may be null when the sheet's image is missing. Autoreleased.
    static SpriteFrame* create(Texture2D* texture, const std::string& texturePath, const Rect& rect,
                               bool rotated, const Vec2& offset, const Size& originalSize);

    Texture2D* getTexture() const { return _texture.get(); }
    const std::string& getTexturePath() const { return _texturePath; }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }
    SpriteFrame* clone() const;

private:
    SpriteFrame() = default;
    RefPtr<Texture2D> _texture;
    std::string _texturePath;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace eng
