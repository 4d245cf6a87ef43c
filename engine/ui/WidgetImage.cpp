// Loading a widget's picture from the texture cache or the sprite-frame cache.
#include "engine/ui/WidgetImage.h"

#include "engine/io/Log.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

namespace eng {
namespace ui {

// Resolves a picture name to a texture, directly or through a sprite frame, and answers size
// questions from whichever was found. Loading clears the old picture first, so a failed load never
// leaves the previous one showing.
bool WidgetImage::load(const std::string& name, TextureResType type) {
    clear();
    _name = name;
    _type = type;
    if (name.empty()) return false;
    if (type == TextureResType::PLIST) {
        _frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (_frame) _texture = _frame->getTexture();
    } else {
        _texture = TextureCache::getInstance()->addImage(name);
    }
    if (empty()) {
        log("Widget: no %s '%s'", type == TextureResType::PLIST ? "sprite frame" : "image file",
            name.c_str());
        return false;
    }
    return true;
}

void WidgetImage::clear() {
    _name.clear();
    _type = TextureResType::LOCAL;
    _texture.reset();
    _frame.reset();
}

Rect WidgetImage::getTextureRect() const {
    // The frame is asked first because a loaded frame fills in the texture too; testing the
    // texture first would give the whole sheet instead of the frame's part.
    if (_frame) return _frame->getRect();
    if (_texture) return Rect(Vec2::ZERO, _texture->getContentSize());
    return Rect::ZERO;
}

Size WidgetImage::getSize() const {
    if (_frame) return _frame->getOriginalSize();
    if (_texture) return _texture->getContentSize();
    return Size::ZERO;
}

}  // namespace ui
}  // namespace eng
