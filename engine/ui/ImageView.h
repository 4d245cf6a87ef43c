// A widget showing one picture from an image file or a sprite frame.
#pragma once

#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace eng {
namespace ui {

// Content size: the picture's size while adapting (the default), else the custom size; the picture is
// stretched over the content size.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // A missing picture leaves the view empty (logged) and keeps its size.
    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const WidgetImage& getImage() const { return _image; }

protected:
    ImageView() = default;
    Widget* makeEmptyCopy() const override;
    void copyStateFrom(const Widget* model) override;
    Size getAutoRenderSize() const override;

private:
    WidgetImage _image;
};

}  // namespace ui
}  // namespace eng
