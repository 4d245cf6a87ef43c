// A clipping view onto a larger inner container that can be dragged or scrolled to a position.
#pragma once

#include <functional>
#include <string>

#include "engine/base/RefContainers.h"
#include "engine/ui/Layout.h"

namespace eng {
namespace ui {

// The inner container is the view's only real child. addChild, removeChild and removeAllChildren act on
// the inner container. getChildByName and getChildByTag override the Node versions, so they search the
// container's children even through a plain Node*. getChildren and getChildrenCount only hide theirs:
// through a plain Node* they give the view's own child list, which holds the container.
//
// Geometry: the container's lower-left corner sits at its position in the view. Its size is at least the
// view's size. Offsets are kept in range: vertically the container's y lies in [view h − inner h, 0]
// (the top in view at view h − inner h), horizontally its x in [view w − inner w, 0] (the left edge in
// view at 0). A new container keeps the top-left corner in view.
//
// Touch: touch-enabled and clipping by default. A drag (a move of more than DRAG_THRESHOLD from where the
// touch began) moves the container along the allowed directions, within range, also when the touch
// began on a widget inside the view (that widget's touch then ends as CANCELED). There is no inertia or
// bounce.
class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType { SCROLLING, SCROLL_TO_TOP, SCROLL_TO_BOTTOM, SCROLL_TO_LEFT, SCROLL_TO_RIGHT };
    using ScrollCallback = std::function<void(Ref* sender, EventType type)>;
    static constexpr float DRAG_THRESHOLD = 10;
    // The tag of the action that scrollTo* runs on the inner container.
    static constexpr int SCROLL_ACTION_TAG = 0x5C011;

    static ScrollView* create();
    bool init() override;

    virtual void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }

    Layout* getInnerContainer() const { return _inner; }
    // Grown to at least the view's size; the offset is kept in range.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // 0 = top (or left), 100 = bottom (or right).
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    // The same over `seconds` as an action on the inner container (at once when seconds <= 0).
    void scrollToTop(float seconds);
    void scrollToBottom(float seconds);
    void scrollToPercentVertical(float percent, float seconds);
    void scrollToPercentHorizontal(float percent, float seconds);
    void scrollToPercentBothDirection(const Vec2& percent, float seconds);

    void addEventListener(const ScrollCallback& callback) { _scrollCallback = callback; }

    // Tree calls that go to the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    Node* getChildByName(const std::string& name) const override;
    Node* getChildByTag(int tag) const override;
    void removeChildByName(const std::string& name, bool cleanup = true) override;
    void removeChildByTag(int tag, bool cleanup = true) override;
    const Vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const;

    void handleChildTouch(TouchEventType type, Widget* sender, Touch* touch) override;

protected:
    ScrollView() = default;
    Widget* makeEmptyCopy() const override;
    void copyStateFrom(const Widget* model) override;
    void copyChildrenFrom(const Widget* model) override;
    void onSizeChanged() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    // The range of container offsets: x in [minX, 0], y in [minY, 0].
    float minOffsetX() const;
    float minOffsetY() const;
    Vec2 clampOffset(const Vec2& offset) const;
    // Target offset of a percentage position.
    Vec2 offsetForPercent(const Vec2& percent) const;
    void moveInnerTo(const Vec2& offset, float seconds);
    // Called when a drag ends (page views snap to a page).
    virtual void onDragEnded(const Vec2& totalDelta) { (void)totalDelta; }
    void notify(EventType type);

private:
    void beginDrag(const Vec2& location);
    // True once the drag has passed the threshold.
    bool dragTo(const Vec2& location);
    void endDrag(const Vec2& location);

    Layout* _inner = nullptr;  // owned as a child
    Size _innerRequest;        // the inner size asked for, before growing it to the view's size
    Size _offsetView;          // the view size the container offset was last placed for
    Direction _direction = Direction::VERTICAL;
    ScrollCallback _scrollCallback;
    Vec2 _dragStart;
    Vec2 _dragLast;
    bool _dragging = false;
    bool _dragActive = false;
};

}  // namespace ui
}  // namespace eng
