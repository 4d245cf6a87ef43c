// Loading bar percent, fill direction and picture.
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Creation.h"

namespace eng {
namespace ui {

// Holds a picture, a percentage and a fill side, and works out from them, on each getFilledRect
// call, which rectangle of the content box to draw, so a new percentage needs no further update.
LoadingBar* LoadingBar::create() {
    return finishCreation(new (std::nothrow) LoadingBar());
}

LoadingBar* LoadingBar::create(const std::string& name, TextureResType type, float percent) {
    LoadingBar* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(name, type);
    bar->setPercent(percent);
    return bar;
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    return true;
}

void LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    if (_image.load(name, type)) updateContentSizeToRender();
}

void LoadingBar::setPercent(float percent) {
    // NaN compares false with both limits, so std::clamp alone would let it through.
    _percent = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

Rect LoadingBar::getFilledRect() const {
    const Size& size = getContentSize();
    float width = size.width * _percent / 100.0f;
    // Filling from the right moves the start of the rectangle: at 30 percent of a bar 200 wide,
    // width is 60 and x is 140, which keeps the right edge at 200.
    float x = _direction == Direction::LEFT ? 0 : size.width - width;
    return Rect(x, 0, width, size.height);
}

Widget* LoadingBar::makeEmptyCopy() const {
    return LoadingBar::create();
}

void LoadingBar::copyStateFrom(const Widget* model) {
    Widget::copyStateFrom(model);
    const auto* bar = static_cast<const LoadingBar*>(model);
    _image = bar->_image;
    _percent = bar->_percent;
    _direction = bar->_direction;
}

}  // namespace ui
}  // namespace eng
