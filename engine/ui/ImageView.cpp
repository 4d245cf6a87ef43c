// Image view picture loading, size adapting and cloning.
#include "engine/ui/ImageView.h"

#include "engine/scene/Creation.h"

namespace eng {
namespace ui {

ImageView* ImageView::create() {
    return finishCreation(new (std::nothrow) ImageView());
}

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    ImageView* view = create();
    if (view) view->loadTexture(name, type);
    return view;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    return true;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    if (_image.load(name, type)) updateContentSizeToRender();
}

Size ImageView::getAutoRenderSize() const {
    // An empty view keeps the size it had, so a missing picture does not collapse a layout.
    return _image.empty() ? getContentSize() : _image.getSize();
}

Widget* ImageView::makeEmptyCopy() const {
    return ImageView::create();
}

void ImageView::copyStateFrom(const Widget* model) {
    Widget::copyStateFrom(model);
    _image = static_cast<const ImageView*>(model)->_image;
}

}  // namespace ui
}  // namespace eng
