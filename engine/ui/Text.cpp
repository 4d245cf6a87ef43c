// Text label string, font settings, measured size and cloning.
#include "engine/ui/Text.h"

#include "engine/scene/Creation.h"

namespace eng {
namespace ui {

// Keeps a label's string, font name, font size and alignments, and lets the widget's content size
// follow them. Setters that affect the measurement store the value and call
// updateContentSizeToRender, which comes back to getAutoRenderSize while adapting is on. A text
// area turns adapting off and fixes the size instead.
Text* Text::create() {
    return finishCreation(new (std::nothrow) Text());
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* label = create();
    if (!label) return nullptr;
    label->setFontName(fontName);
    label->setFontSize(fontSize);
    label->setString(text);
    return label;
}

bool Text::init() {
    if (!Widget::init()) return false;
    // Must follow the base init, which leaves adapting off.
    ignoreContentAdaptWithSize(true);
    return true;
}

void Text::setString(const std::string& text) {
    _text = text;
    updateContentSizeToRender();
}

std::size_t Text::getStringLength() const {
    return Font::decodeUtf8(_text).size();
}

void Text::setFontSize(float size) {
    _fontSize = size;
    updateContentSizeToRender();
}

void Text::setFontName(const std::string& name) {
    _fontName = name;
    updateContentSizeToRender();
}

void Text::setTextAreaSize(const Size& size) {
    _areaSize = size;
    // Both sides must be positive: an area of 200 by 0 counts as none, so the label returns to its
    // measured size.
    bool hasArea = size.width > 0 && size.height > 0;
    ignoreContentAdaptWithSize(!hasArea);
    if (hasArea) setContentSize(size);
}

Font* Text::getFont() const {
    return Font::get(_fontName);
}

TextLayout Text::getTextLayout() const {
    TextLayout layout;
    layout.area = getContentSize();
    layout.hAlign = _hAlign;
    layout.vAlign = _vAlign;
    return layout;
}

Size Text::getAutoRenderSize() const {
    return getFont()->measure(_text, _fontSize);
}

Widget* Text::makeEmptyCopy() const {
    return Text::create();
}

void Text::copyStateFrom(const Widget* model) {
    Widget::copyStateFrom(model);
    const auto* text = static_cast<const Text*>(model);
    // The fields are written without measuring; copyProperties re-measures once everything is in
    // place.
    _text = text->_text;
    _fontSize = text->_fontSize;
    _fontName = text->_fontName;
    _textColor = text->_textColor;
    _hAlign = text->_hAlign;
    _vAlign = text->_vAlign;
    _areaSize = text->_areaSize;
}

}  // namespace ui
}  // namespace eng
