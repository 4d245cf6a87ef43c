// The picture a widget shows: an image file's texture or a sprite frame, with the rectangle to draw.
#pragma once

#include <string>

#include "engine/base/RefContainers.h"
#include "engine/base/Types.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/Texture2D.h"
#include "engine/ui/Widget.h"

namespace eng {
namespace ui {

// Renderers draw getTextureRect() of getTexture() (turned when isRotated()) over the widget's picture
// area. A name that cannot be found leaves the picture empty but remembers the name, so that clones and
// log lines still know what was asked for.
class WidgetImage {
public:
    // LOCAL: an image file through the texture cache; PLIST: a sprite-frame name. False (picture empty,
    // one log line) when it cannot be found. The empty name clears the picture without a log line.
    bool load(const std::string& name, TextureResType type);
    void clear();

    bool empty() const { return !_texture && !_frame; }
    const std::string& getName() const { return _name; }
    TextureResType getType() const { return _type; }
    Texture2D* getTexture() const { return _texture.get(); }
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    // Texel rectangle in the texture (unrotated size).
    Rect getTextureRect() const;
    bool isRotated() const { return _frame && _frame->isRotated(); }
    // The picture's natural size: the frame's original size or the texture's size; zero when empty.
    Size getSize() const;

private:
    std::string _name;
    TextureResType _type = TextureResType::LOCAL;
    RefPtr<Texture2D> _texture;  // for a frame: its texture
    RefPtr<SpriteFrame> _frame;
};

}  // namespace ui
}  // namespace eng
