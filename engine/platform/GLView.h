// The window the game draws into: frame size, design resolution and the touch entry point.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

enum class ResolutionPolicy {
    // No design resolution: design units are pixels, the visible size is the frame size.
    UNKNOWN,
    // The design width fills the frame's width; the visible height is designW·frameH/frameW.
    FIXED_WIDTH,
    // The design height fills the frame's height; the visible width is designH·frameW/frameH.
    FIXED_HEIGHT,
};

struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
    bool operator==(const GLContextAttrs& o) const {
        return redBits == o.redBits && greenBits == o.greenBits && blueBits == o.blueBits &&
               alphaBits == o.alphaBits && depthBits == o.depthBits && stencilBits == o.stencilBits &&
               multisamplingCount == o.multisamplingCount;
    }
};

// Headless: no window opens. Screen points are frame pixels with the origin at the top left; design points
// have the origin at the lower left. The visible origin is (0, 0) under every policy.
class GLView : public Ref {
public:
    static constexpr float DEFAULT_FRAME_WIDTH = 960;
    static constexpr float DEFAULT_FRAME_HEIGHT = 640;

    // A view with the default frame size (960×640); autoreleased.
    static GLView* create(const std::string& viewName);
    static GLView* createWithRect(const std::string& viewName, const Rect& rect);

    const std::string& getViewName() const { return _viewName; }

    // Sizes that are not positive and finite are refused (logged). The design resolution is re-applied.
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }

    // Refused (logged) for a size that is not positive and finite or the UNKNOWN policy.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size after the policy (the fixed side as asked, the other side as visible); the frame size
    // until a design resolution is set.
    Size getDesignResolutionSize() const;
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    Rect getVisibleRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }
    // Frame pixels per design unit (1 without design resolution).
    float getScaleX() const;
    float getScaleY() const;

    Vec2 screenToDesign(const Vec2& screenPoint) const;
    Vec2 designToScreen(const Vec2& designPoint) const;

    // Touches in screen points; queued to the director's event dispatcher in design coordinates.
    void handleTouchBegin(int id, float x, float y);
    void handleTouchMove(int id, float x, float y);
    void handleTouchEnd(int id, float x, float y);
    void handleTouchCancel(int id, float x, float y);

    bool isOpenGLReady() const { return true; }
    void end() { _ended = true; }
    bool hasEnded() const { return _ended; }

    // Process-wide, as a real platform keeps them for the context it creates.
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();
    static void resetGLContextAttrs();

private:
    GLView(const std::string& viewName, const Size& frameSize);
    void applyDesignResolution();

    std::string _viewName;
    Size _frameSize;
    Size _requestedDesign;
    Size _design;
    ResolutionPolicy _policy = ResolutionPolicy::UNKNOWN;
    float _scale = 1;
    bool _ended = false;
};

}  // namespace eng
