// Button pictures by state, title settings and cloning.
#include "engine/ui/Button.h"

#include "engine/scene/Creation.h"

namespace eng {
namespace ui {

// Creates buttons, loads their three pictures and chooses the one to show from the enabled, bright
// and highlighted state. The normal picture also drives the content size, so loading it is the
// only load here that asks for a size update. For cloning, makeEmptyCopy supplies a fresh button
// and copyStateFrom fills in its pictures and title settings.
Button* Button::create() {
    return finishCreation(new (std::nothrow) Button());
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    Button* button = create();
    if (button) button->loadTextures(normal, pressed, disabled, type);
    return button;
}

bool Button::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    _normal.load(name, type);
    updateContentSizeToRender();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    _pressed.load(name, type);
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    _disabled.load(name, type);
}

const WidgetImage& Button::getCurrentImage() const {
    // The disabled test comes first, so it wins over a highlight. An empty disabled picture lets
    // the checks run on, and a highlighted button then shows its pressed picture.
    if ((!isEnabled() || !isBright()) && !_disabled.empty()) return _disabled;
    if (isHighlighted() && !_pressed.empty()) return _pressed;
    return _normal;
}

Widget* Button::makeEmptyCopy() const {
    return Button::create();
}

void Button::copyStateFrom(const Widget* model) {
    Widget::copyStateFrom(model);
    // The cast is unchecked: the model must be a Button, which is what makeEmptyCopy creates.
    const auto* button = static_cast<const Button*>(model);
    _normal = button->_normal;
    _pressed = button->_pressed;
    _disabled = button->_disabled;
    _titleText = button->_titleText;
    _titleFontSize = button->_titleFontSize;
    _titleFontName = button->_titleFontName;
    _titleColor = button->_titleColor;
}

}  // namespace ui
}  // namespace eng
