// The visible rectangle of the design area, read once from the view, and its edge and corner points.
#include "core/VisibleRect.h"

#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"

// Serves positions on the visible area from one cached rectangle. Each point and size goes through
// getVisibleRect, which fills the cache on demand through lazyInit, so callers need no set-up
// call. Top means the greater y, bottom the smaller.
eng::Rect VisibleRect::s_visibleRect;

void VisibleRect::lazyInit() {
    // A right edge of 0 stands for "not read yet". Without a view the cache stays as it is and the
    // next call tries again.
    if (s_visibleRect.getMaxX() != 0) return;
    if (eng::GLView* view = eng::Director::getInstance()->getOpenGLView())
        s_visibleRect = view->getVisibleRect();
}

void VisibleRect::reset() {
    s_visibleRect = eng::Rect();
}

eng::Rect VisibleRect::getVisibleRect() {
    lazyInit();
    return s_visibleRect;
}

float VisibleRect::getVisibleWidth() {
    return getVisibleRect().size.width;
}
float VisibleRect::getVisibleHeight() {
    return getVisibleRect().size.height;
}

// Midpoints include the origin: a rectangle at (0, 80) sized 960 x 480 has its centre at (480,
// 320), not (480, 240).
eng::Vec2 VisibleRect::center() {
    eng::Rect r = getVisibleRect();
    return eng::Vec2(r.getMidX(), r.getMidY());
}

eng::Vec2 VisibleRect::left() {
    eng::Rect r = getVisibleRect();
    return eng::Vec2(r.getMinX(), r.getMidY());
}

eng::Vec2 VisibleRect::right() {
    eng::Rect r = getVisibleRect();
    return eng::Vec2(r.getMaxX(), r.getMidY());
}

eng::Vec2 VisibleRect::top() {
    eng::Rect r = getVisibleRect();
    return eng::Vec2(r.getMidX(), r.getMaxY());
}

eng::Vec2 VisibleRect::bottom() {
    eng::Rect r = getVisibleRect();
    return eng::Vec2(r.getMidX(), r.getMinY());
}

eng::Vec2 VisibleRect::leftTop() {
    eng::Rect r = getVisibleRect();
    return eng::Vec2(r.getMinX(), r.getMaxY());
}

eng::Vec2 VisibleRect::rightTop() {
    eng::Rect r = getVisibleRect();
    return eng::Vec2(r.getMaxX(), r.getMaxY());
}

eng::Vec2 VisibleRect::leftBottom() {
    eng::Rect r = getVisibleRect();
    return eng::Vec2(r.getMinX(), r.getMinY());
}

eng::Vec2 VisibleRect::rightBottom() {
    eng::Rect r = getVisibleRect();
    return eng::Vec2(r.getMaxX(), r.getMinY());
}
