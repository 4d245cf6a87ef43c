// A progress bar that shows a share of its picture, filled from the left or from the right.
#pragma once

#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace eng {
namespace ui {

// Renderers draw the part of the content box given by getFilledRect(), showing the same part of the
// picture.
class LoadingBar : public Widget {
public:
    // LEFT fills from the left edge, RIGHT from the right edge.
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& name, TextureResType type = TextureResType::LOCAL,
                              float percent = 0);
    bool init() override;

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const WidgetImage& getImage() const { return _image; }
    // Clamped to 0..100; a value that is not a number counts as 0.
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    // The filled part of (0, 0, content size).
    Rect getFilledRect() const;

protected:
    LoadingBar() = default;
    Widget* makeEmptyCopy() const override;
    void copyStateFrom(const Widget* model) override;
    // An empty bar keeps its size.
    Size getAutoRenderSize() const override { return _image.empty() ? getContentSize() : _image.getSize(); }

private:
    WidgetImage _image;
    float _percent = 100;
    Direction _direction = Direction::LEFT;
};

}  // namespace ui
}  // namespace eng
