// The visible rectangle of the design area and its edge, corner and centre points.
#pragma once

#include "engine/base/Types.h"

// The rectangle is read from the view the first time a call finds the cached one empty (its right edge at
// 0) and is then kept for the life of the process.
class VisibleRect {
public:
    static eng::Rect getVisibleRect();
    static float getVisibleWidth();
    static float getVisibleHeight();
    static eng::Vec2 center();
    static eng::Vec2 left();
    static eng::Vec2 right();
    static eng::Vec2 top();
    static eng::Vec2 bottom();
    static eng::Vec2 leftTop();
    static eng::Vec2 rightTop();
    static eng::Vec2 leftBottom();
    static eng::Vec2 rightBottom();
    static void lazyInit();
    // Forgets the cached rectangle, so the next read takes it from the view again.
    static void reset();

private:
    static eng::Rect s_visibleRect;
};
