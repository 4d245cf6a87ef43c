// A panel: a sized container with an optional background colour or picture, clipping and child layout.
#pragma once

#include <optional>
#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace eng {
namespace ui {

// Anchor (0, 0); the size is what the caller sets (no adapting). Touches are off by default; a
// touch-enabled layout claims and swallows the touches that begin inside it, so an overlay's background
// layout keeps taps from the screen beneath.
//
// Clipping: when on, touches outside the layout do not reach the widgets inside it, and renderers clip
// the children to (0, 0, content size).
//
// Layout types: ABSOLUTE leaves child positions alone; VERTICAL stacks the children from the top edge
// down (left-aligned), HORIZONTAL from the left edge rightwards (top-aligned), in the order they were
// added, whenever a child is added or removed or the size changes (and on requestDoLayout).
class Layout : public Widget {
public:
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL };

    static Layout* create();
    bool init() override;

    void setLayoutType(Type type);
    Type getLayoutType() const { return _layoutType; }
    // Places the children as the layout type says.
    void requestDoLayout() { doLayout(); }
    virtual void doLayout();

    void setClippingEnabled(bool enabled) { _clipping = enabled; }
    bool isClippingEnabled() const { return _clipping; }

    // A solid background behind the children; none until set.
    void setBackGroundColor(const Color3B& color) { _backgroundColor = color; }
    void clearBackGroundColor() { _backgroundColor.reset(); }
    bool hasBackGroundColor() const { return _backgroundColor.has_value(); }
    Color3B getBackGroundColor() const { return _backgroundColor.value_or(Color3B::WHITE); }
    void setBackGroundColorOpacity(uint8_t opacity) { _backgroundOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return _backgroundOpacity; }
    // A background picture stretched over the content size.
    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void removeBackGroundImage() { _backgroundImage.clear(); }
    const WidgetImage& getBackGroundImage() const { return _backgroundImage; }

    // The size a child takes in its parent (content size times absolute scale), and the position that puts
    // its lower-left corner at `corner`.
    static Size extentOf(const Node* child);
    static Vec2 positionForCorner(const Node* child, const Vec2& corner);

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;

protected:
    Layout() = default;
    Widget* makeEmptyCopy() const override;
    void copyStateFrom(const Widget* model) override;
    void onSizeChanged() override;

private:
    Type _layoutType = Type::ABSOLUTE;
    bool _clipping = false;
    std::optional<Color3B> _backgroundColor;
    uint8_t _backgroundOpacity = 255;
    WidgetImage _backgroundImage;
};

}  // namespace ui
}  // namespace eng
