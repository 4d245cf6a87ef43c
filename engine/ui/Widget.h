// The base of the UI widgets: enabled/touch flags, hit-tested touch events with swallowing, deep clone.
#pragma once

#include <functional>

#include "engine/base/RefContainers.h"
#include "engine/scene/Node.h"

namespace eng {

class Event;
class EventListenerTouchOneByOne;
class Touch;

namespace ui {

enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
// Where a picture comes from: an image file (LOCAL) or a frame of the sprite-frame cache (PLIST).
enum class TextureResType { LOCAL, PLIST };

class ScrollView;

// Touches: a touch-enabled widget registers a swallowing one-by-one listener bound to itself, so the
// dispatcher offers a touch to the topmost widget first (children before their parent). The widget claims
// a touch that begins inside its bounds (world space) and inside every clipping ancestor, while it is
// enabled and visible with all its ancestors; a disabled widget gets no events at all. The touch callback
// then gets BEGAN, MOVED for each move, and ENDED when the touch is released inside the widget (also
// calling the click callback), or CANCELED when it is released outside or cancelled. A widget inside a
// scroll view hands its moves to that view as well; when the view starts dragging, the widget's touch ends
// as CANCELED.
//
// Anchor (0.5, 0.5) by default; layouts and views use (0, 0).
class Widget : public Node {
public:
    using TouchEventType = ui::TouchEventType;
    using TextureResType = ui::TextureResType;
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    ~Widget() override;
    bool init() override;

    // A disabled widget ignores touches altogether and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    // Dim look without changing what the widget accepts.
    virtual void setBright(bool bright);
    bool isBright() const { return _bright; }
    // The pressed look, on while a claimed touch is inside the widget.
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }
    // On by default; off lets a claimed touch reach the listeners below as well.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }

    void addTouchEventListener(const TouchCallback& callback) { _touchCallback = callback; }
    void addClickEventListener(const ClickCallback& callback) { _clickCallback = callback; }

    // Whether a world point lies in (0, 0, content size) of this widget; never for a widget (or an ancestor)
    // scaled to zero.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether every clipping ancestor (clipping layouts, scroll views) contains the world point.
    bool clippingAncestorsContain(const Vec2& worldPoint) const;

    // While adapting (true: the default of pictures and texts), the content size follows the picture or
    // text and setContentSize only records a custom size; with false the custom size is the content size
    // (the size shown at the switch when none was recorded). Layouts and views start with false.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    void setContentSize(const Size& size) override;
    const Size& getCustomSize() const { return _customSize; }

    Vec2 getTouchBeganPosition() const { return _touchBeganPosition; }
    Vec2 getTouchMovePosition() const { return _touchMovePosition; }
    Vec2 getTouchEndPosition() const { return _touchEndPosition; }

    // A deep copy of the widget and its subtree: names, tags, geometry, look, widget state and pictures,
    // every child (widgets, sprites, colour layers and plain nodes). Callbacks, user objects, listeners
    // other than the touch flag and running actions are not copied. Autoreleased.
    Widget* clone() const;

    // Called by a widget inside this one that claimed a touch (scroll views override it).
    virtual void handleChildTouch(TouchEventType type, Widget* sender, Touch* touch);

    // Leaving the stage drops a touch in progress (its end will not come here), so the widget takes the
    // next touch after it is shown again.
    void onExit() override;

protected:
    Widget();

    // An empty instance of the same class, for clone(); autoreleased.
    virtual Widget* makeEmptyCopy() const;
    // Copies the class's own state from the model (subclasses call the base first).
    virtual void copyStateFrom(const Widget* model);
    // Copies the model's children; views override it to copy items or pages into their containers.
    virtual void copyChildrenFrom(const Widget* model);
    // The content size the widget's picture or text asks for while adapting is on.
    virtual Size getAutoRenderSize() const { return getContentSize(); }
    // Re-reads getAutoRenderSize() when adapting is on.
    void updateContentSizeToRender();
    virtual void onLookChanged() {}
    virtual void onSizeChanged() {}

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // Tells the widget that an enclosing scroll view took its touch over.
    void yieldTouchToScroll() { _touchStolen = true; }
    friend class ScrollView;

private:
    void dispatchTouchEvent(TouchEventType type);
    void propagateToScrollParent(TouchEventType type, Touch* touch);
    void copyProperties(const Widget* model);

    bool _enabled = true;
    bool _touchEnabled = false;
    bool _bright = true;
    bool _highlighted = false;
    bool _swallowTouches = true;
    bool _ignoreSize = true;
    Size _customSize;
    bool _hasCustomSize = false;
    bool _touchStolen = false;
    bool _touchClaimed = false;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    TouchCallback _touchCallback;
    ClickCallback _clickCallback;
    RefPtr<EventListenerTouchOneByOne> _touchListener;  // registered with the dispatcher while touch-enabled
};

}  // namespace ui
}  // namespace eng
