// Sprite frames: a rectangle of a (possibly absent) texture with its trim data.
#include "engine/sprites/SpriteFrame.h"

#include <new>

namespace eng {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const std::string& texturePath, const Rect& rect,
                                 bool rotated, const Vec2& offset, const Size& originalSize) {
    auto* frame = new (std::nothrow) SpriteFrame();
    if (!frame) return nullptr;
    frame->_texture = texture;
    frame->_texturePath = texturePath;
    frame->_rect = rect;
    frame->_rotated = rotated;
    frame->_offset = offset;
    frame->_originalSize = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::clone() const {
    return create(_texture.get(), _texturePath, _rect, _rotated, _offset, _originalSize);
}

}  // namespace eng
