// The window the game draws into: frame size, design resolution and the touch entry point.
#include "engine/platform/GLView.h"

#include <cmath>
#include <new>

#include "engine/events/EventDispatcher.h"
#include "engine/io/Log.h"
#include "engine/platform/Director.h"

namespace eng {

namespace {

// Derives one uniform scale and a design size from the frame size and the requested design
// resolution, then uses them to convert points. The constructor and both size setters end in
// applyDesignResolution, the one place that writes _design and _scale; the getters, conversions
// and touch handlers only read them. A touch is converted on arrival, so a later resize does not
// alter one already queued. The GL context attributes are separate state, shared by all views.
bool validSize(float w, float h) {
    // NaN already fails the comparisons; isfinite is there to keep infinity out of the divisions
    // in applyDesignResolution.
    return std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0;
}

GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}

void queue(EventTouch::EventCode code, int id, const Vec2& design) {
    Director::getInstance()->getEventDispatcher()->queueTouch(code, id, design);
}

}  // namespace

GLView::GLView(const std::string& viewName, const Size& frameSize)
    : _viewName(viewName), _frameSize(frameSize) {
    applyDesignResolution();
}

GLView* GLView::create(const std::string& viewName) {
    // With nothrow a failed allocation gives null instead of an exception, so callers have to
    // check the result.
    auto* view = new (std::nothrow) GLView(viewName, Size(DEFAULT_FRAME_WIDTH, DEFAULT_FRAME_HEIGHT));
    if (view) view->autorelease();
    return view;
}

GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect) {
    if (!validSize(rect.size.width, rect.size.height)) {
        log("GLView::createWithRect: invalid size %f x %f", rect.size.width, rect.size.height);
        return nullptr;
    }
    // Only the size of the rectangle is used; its origin has no effect.
    auto* view = new (std::nothrow) GLView(viewName, rect.size);
    if (view) view->autorelease();
    return view;
}

void GLView::setFrameSize(float width, float height) {
    if (!validSize(width, height)) {
        log("GLView::setFrameSize: invalid size %f x %f refused", width, height);
        return;
    }
    _frameSize = Size(width, height);
    applyDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!validSize(width, height) || policy == ResolutionPolicy::UNKNOWN) {
        log("GLView::setDesignResolutionSize: %f x %f with this policy refused", width, height);
        return;
    }
    // The request is kept apart from _design, so each later frame change recomputes from the
    // original numbers, not from an already adapted size.
    _requestedDesign = Size(width, height);
    _policy = policy;
    applyDesignResolution();
}

void GLView::applyDesignResolution() {
    const float fw = _frameSize.width, fh = _frameSize.height;
    switch (_policy) {
        case ResolutionPolicy::UNKNOWN:
            _design = _frameSize;
            _scale = 1;
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            // With a 960×640 frame and a request of 480×300, the scale is 2 and the design size
            // 480×320; the requested height of 300 plays no part.
            _scale = fw / _requestedDesign.width;
            _design = Size(_requestedDesign.width, _requestedDesign.width * fh / fw);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            _scale = fh / _requestedDesign.height;
            _design = Size(_requestedDesign.height * fw / fh, _requestedDesign.height);
            break;
    }
}

Size GLView::getDesignResolutionSize() const {
    return _design;
}

Size GLView::getVisibleSize() const {
    return _design;
}

float GLView::getScaleX() const {
    return _scale;
}

float GLView::getScaleY() const {
    return _scale;
}

Vec2 GLView::screenToDesign(const Vec2& p) const {
    // The y axis flips before scaling because the frame height is in pixels: at height 640 and
    // scale 2, (100, 40) becomes (50, 300). designToScreen undoes this in reverse order.
    return Vec2(p.x / _scale, (_frameSize.height - p.y) / _scale);
}

Vec2 GLView::designToScreen(const Vec2& p) const {
    return Vec2(p.x * _scale, _frameSize.height - p.y * _scale);
}

void GLView::handleTouchBegin(int id, float x, float y) {
    queue(EventTouch::EventCode::BEGAN, id, screenToDesign(Vec2(x, y)));
}

void GLView::handleTouchMove(int id, float x, float y) {
    queue(EventTouch::EventCode::MOVED, id, screenToDesign(Vec2(x, y)));
}

void GLView::handleTouchEnd(int id, float x, float y) {
    queue(EventTouch::EventCode::ENDED, id, screenToDesign(Vec2(x, y)));
}

void GLView::handleTouchCancel(int id, float x, float y) {
    queue(EventTouch::EventCode::CANCELLED, id, screenToDesign(Vec2(x, y)));
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs() = attrs;
}

GLContextAttrs GLView::getGLContextAttrs() {
    return contextAttrs();
}

void GLView::resetGLContextAttrs() {
    contextAttrs() = GLContextAttrs();
}

}  // namespace eng
