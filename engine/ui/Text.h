// A text label widget measured with the engine font.
#pragma once

#include <string>

#include "engine/text/Font.h"
#include "engine/ui/Widget.h"

namespace eng {
namespace ui {

// The text colour (four components) is separate from the node colour (three, a tint over everything the
// node draws); a renderer multiplies both. Content size: the measured text (Font::measure) while adapting;
// a text area size, when set, takes over (and switches adapting off), and the text is aligned inside it.
// Children (icons) may be added like on any node.
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // Number of UTF-8 characters.
    std::size_t getStringLength() const;
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    // A font file found through FileUtils; "" (or a file that cannot be read) is the default font.
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    void setTextHorizontalAlignment(TextHAlignment alignment) { _hAlign = alignment; }
    TextHAlignment getTextHorizontalAlignment() const { return _hAlign; }
    void setTextVerticalAlignment(TextVAlignment alignment) { _vAlign = alignment; }
    TextVAlignment getTextVerticalAlignment() const { return _vAlign; }
    // A zero size goes back to the measured size.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return _areaSize; }

    Font* getFont() const;
    // The layout a renderer passes to Font::rasterize for the content size.
    TextLayout getTextLayout() const;

protected:
    Text() = default;
    Widget* makeEmptyCopy() const override;
    void copyStateFrom(const Widget* model) override;
    Size getAutoRenderSize() const override;

private:
    std::string _text;
    float _fontSize = 20;
    std::string _fontName;
    Color4B _textColor = Color4B::WHITE;
    TextHAlignment _hAlign = TextHAlignment::LEFT;
    TextVAlignment _vAlign = TextVAlignment::TOP;
    Size _areaSize;
};

}  // namespace ui
}  // namespace eng
