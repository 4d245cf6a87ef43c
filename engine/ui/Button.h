// A touchable button with normal, pressed and disabled pictures and an optional title.
#pragma once

#include <string>

#include "engine/text/Font.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace eng {
namespace ui {

// Touch-enabled from creation. Labels and marks that designer files put on a button are ordinary
// children (found by name); the title is drawn by the button itself and is not a child.
// Content size: the normal picture's size while adapting, else the custom size.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const WidgetImage& getNormalImage() const { return _normal; }
    const WidgetImage& getPressedImage() const { return _pressed; }
    const WidgetImage& getDisabledImage() const { return _disabled; }
    // What a renderer shows now: disabled (or not bright) → the disabled picture, pressed → the pressed
    // picture, each falling back to the normal one when it is empty.
    const WidgetImage& getCurrentImage() const;

    void setTitleText(const std::string& text) { _titleText = text; }
    const std::string& getTitleText() const { return _titleText; }
    void setTitleFontSize(float size) { _titleFontSize = size; }
    float getTitleFontSize() const { return _titleFontSize; }
    void setTitleFontName(const std::string& name) { _titleFontName = name; }
    const std::string& getTitleFontName() const { return _titleFontName; }
    void setTitleColor(const Color3B& color) { _titleColor = color; }
    const Color3B& getTitleColor() const { return _titleColor; }

protected:
    Button() = default;
    Widget* makeEmptyCopy() const override;
    void copyStateFrom(const Widget* model) override;
    // Without a normal picture the button keeps its size.
    Size getAutoRenderSize() const override { return _normal.empty() ? getContentSize() : _normal.getSize(); }

private:
    WidgetImage _normal;
    WidgetImage _pressed;
    WidgetImage _disabled;
    std::string _titleText;
    float _titleFontSize = 20;
    std::string _titleFontName;
    Color3B _titleColor = Color3B::WHITE;
};

}  // namespace ui
}  // namespace eng
