// A layer filled with one colour.
#include "engine/scene/LayerColor.h"

#include <cmath>
#include <new>

#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Creation.h"

namespace eng {

// Keeps a fill colour in the node's own colour and opacity, and a size that may differ from the
// visible area. Each create function and init ends in the three-argument initWithColor, which
// checks the size before it changes the node. An override of that method therefore sees each way
// of creating the layer.
LayerColor::LayerColor() = default;

LayerColor* LayerColor::create() {
    return finishCreation(new (std::nothrow) LayerColor(), [](LayerColor* l) { return l->init(); });
}

LayerColor* LayerColor::create(const Color4B& color) {
    return finishCreation(new (std::nothrow) LayerColor(),
                          [&color](LayerColor* l) { return l->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return finishCreation(new (std::nothrow) LayerColor(),
                          [&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size visible = Director::getInstance()->getVisibleSize();
    return initWithColor(color, visible.width, visible.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Comparisons with NaN are false, so the sign tests alone would let it through.
    if (!std::isfinite(width) || !std::isfinite(height) || width < 0 || height < 0) {
        log("LayerColor: invalid size %f x %f", width, height);
        return false;
    }
    // The qualified call matters: a plain init() would come back here without end.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Must follow Layer::init, which sets the visible size and would overwrite this one.
    setContentSize(Size(width, height));
    return true;
}

Color4B LayerColor::getColor4B() const {
    return Color4B(getColor(), getOpacity());
}

}  // namespace eng
