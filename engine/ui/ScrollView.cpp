// Scroll view: inner container sizing and offsets, jumps and timed scrolls, dragging, tree forwarding.
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/events/Touch.h"
#include "engine/scene/Creation.h"
#include "engine/ui/NodeCloner.h"

namespace eng {
namespace ui {

// Moves an inner container, at least as large as the view, behind a clipping view. Jumps and timed
// scrolls work out an offset and hand it to moveInnerTo, which clamps it and either places the
// container or runs an action on it. Touches on the view and on widgets inside it share one drag
// sequence of beginDrag, dragTo and endDrag, which places the container directly. Child calls are
// passed on to the container, so init has to create it before they are used.
ScrollView* ScrollView::create() {
    return finishCreation(new (std::nothrow) ScrollView());
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    _inner = Layout::create();
    if (!_inner) return false;
    // Calls the Node version because this class's own addChild forwards to the container, which
    // would then be added to itself.
    Node::addChild(_inner, 0);
    setClippingEnabled(true);
    setTouchEnabled(true);
    setInnerContainerSize(getContentSize());
    return true;
}

// ---- Geometry
// ----------------------------------------------------------------------------------------------

float ScrollView::minOffsetX() const {
    // A view 300 wide over a container 1000 wide gives -700, the offset that brings the right edge
    // into view. Equal widths give 0, which leaves no room to scroll.
    return std::min(0.0f, getContentSize().width - _inner->getContentSize().width);
}

float ScrollView::minOffsetY() const {
    return std::min(0.0f, getContentSize().height - _inner->getContentSize().height);
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    return Vec2(std::clamp(offset.x, minOffsetX(), 0.0f), std::clamp(offset.y, minOffsetY(), 0.0f));
}

void ScrollView::setInnerContainerSize(const Size& size) {
    // The request is stored as given, even before the container exists, so that onSizeChanged can
    // apply it again. A height of 100 asked for in a view 300 tall gives 300, and shrinking the
    // view to 50 later gives 100.
    _innerRequest = size;
    if (!_inner) return;
    // Keep the distance scrolled down from the top and across from the left, measured in the view as it
    // was when the offset was last set.
    float fromTop =
        _inner->getPositionY() - std::min(0.0f, _offsetView.height - _inner->getContentSize().height);
    float fromLeft = _inner->getPositionX();
    const Size& view = getContentSize();
    // Replaced only after the distance from the top has been worked out with the old value,
    // because getContentSize may already return a new view size.
    _offsetView = view;
    _inner->setContentSize(Size(std::max(size.width, view.width), std::max(size.height, view.height)));
    // minOffsetY now uses the new container size. In a view 400 tall, a container 1000 tall at y
    // -500 is 100 down from the top; grown to 1200 its lowest offset is -800, so y becomes -700.
    _inner->setPosition(clampOffset(Vec2(fromLeft, minOffsetY() + fromTop)));
}

const Size& ScrollView::getInnerContainerSize() const {
    return _inner->getContentSize();
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    moveInnerTo(position, 0);
}

const Vec2& ScrollView::getInnerContainerPosition() const {
    return _inner->getPosition();
}

void ScrollView::onSizeChanged() {
    setInnerContainerSize(_innerRequest);
}

Vec2 ScrollView::offsetForPercent(const Vec2& percent) const {
    float px = std::clamp(percent.x, 0.0f, 100.0f) / 100.0f;
    float py = std::clamp(percent.y, 0.0f, 100.0f) / 100.0f;
    // The vertical percentage runs against the offset: with a lowest y of -600, 0 percent gives
    // -600 (the top), 25 gives -450 and 100 gives 0. The horizontal one runs with it: 25 percent
    // of -700 is -175.
    return Vec2(minOffsetX() * px, minOffsetY() * (1 - py));
}

void ScrollView::jumpToTop() {
    moveInnerTo(Vec2(_inner->getPositionX(), minOffsetY()), 0);
}
void ScrollView::jumpToBottom() {
    moveInnerTo(Vec2(_inner->getPositionX(), 0), 0);
}
void ScrollView::jumpToLeft() {
    moveInnerTo(Vec2(0, _inner->getPositionY()), 0);
}
void ScrollView::jumpToRight() {
    moveInnerTo(Vec2(minOffsetX(), _inner->getPositionY()), 0);
}

void ScrollView::jumpToPercentVertical(float percent) {
    scrollToPercentVertical(percent, 0);
}
void ScrollView::jumpToPercentHorizontal(float percent) {
    scrollToPercentHorizontal(percent, 0);
}
void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    scrollToPercentBothDirection(percent, 0);
}

void ScrollView::scrollToTop(float seconds) {
    moveInnerTo(Vec2(_inner->getPositionX(), minOffsetY()), seconds);
}
void ScrollView::scrollToBottom(float seconds) {
    moveInnerTo(Vec2(_inner->getPositionX(), 0), seconds);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds) {
    // Only y comes from the percentage; the present x is passed back so that the other axis stays
    // where it is.
    moveInnerTo(Vec2(_inner->getPositionX(), offsetForPercent(Vec2(0, percent)).y), seconds);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds) {
    moveInnerTo(Vec2(offsetForPercent(Vec2(percent, 0)).x, _inner->getPositionY()), seconds);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float seconds) {
    moveInnerTo(offsetForPercent(percent), seconds);
}

void ScrollView::moveInnerTo(const Vec2& offset, float seconds) {
    Vec2 target = clampOffset(offset);
    // An earlier timed scroll has to stop first, or it would go on setting the position after this
    // move.
    _inner->stopActionByTag(SCROLL_ACTION_TAG);
    // Written as a negation so that NaN also takes the immediate path. A container that is not
    // running is placed at once too, whatever the duration.
    if (!(seconds > 0) || !_inner->isRunning()) {
        _inner->setPosition(target);
        notify(EventType::SCROLLING);
        return;
    }
    Layout* inner = _inner;
    // The callback holds the container and looks up its parent when the move ends, instead of
    // keeping a pointer to the view. A timed scroll thus reports SCROLLING once, at its end.
    auto* done = CallFunc::create([inner] {
        if (auto* view = dynamic_cast<ScrollView*>(inner->getParent())) view->notify(EventType::SCROLLING);
    });
    auto* move = Sequence::create(MoveTo::create(seconds, target), done);
    // The tag sits on the whole sequence, so stopping it by tag also drops the pending callback.
    move->setTag(SCROLL_ACTION_TAG);
    _inner->runAction(move);
}

void ScrollView::notify(EventType type) {
    if (!_scrollCallback) return;
    // A copy is called so that the listener may set another one while it runs.
    ScrollCallback callback = _scrollCallback;
    callback(this, type);
}

// ---- Dragging
// ----------------------------------------------------------------------------------------------

void ScrollView::beginDrag(const Vec2& location) {
    _dragStart = _dragLast = location;
    _dragging = true;
    // _dragging says that a touch is being followed, _dragActive that it has passed the threshold.
    // Until then the touch can still be a plain tap.
    _dragActive = false;
    _inner->stopActionByTag(SCROLL_ACTION_TAG);
}

bool ScrollView::dragTo(const Vec2& location) {
    if (!_dragging || _direction == Direction::NONE) return false;
    bool vertical = _direction == Direction::VERTICAL || _direction == Direction::BOTH;
    bool horizontal = _direction == Direction::HORIZONTAL || _direction == Direction::BOTH;
    Vec2 moved = location - _dragStart;
    // Only movement along the allowed directions counts: in a vertical view a move of (40, 8) has
    // length 8, which is within the threshold of 10.
    Vec2 along(horizontal ? moved.x : 0, vertical ? moved.y : 0);
    if (!_dragActive && along.length() <= DRAG_THRESHOLD) return false;
    _dragActive = true;
    // _dragLast is not updated below the threshold, so the first active step covers the whole way
    // from the start: from y 100 to 112 the container moves by 12, not by 2.
    Vec2 delta = location - _dragLast;
    _dragLast = location;
    Vec2 offset = _inner->getPosition() + Vec2(horizontal ? delta.x : 0, vertical ? delta.y : 0);
    Vec2 before = _inner->getPosition();
    _inner->setPosition(clampOffset(offset));
    // At the end of the range the clamped position does not change and no event is sent, but the
    // result is still true because the drag goes on.
    if (_inner->getPosition() != before) notify(EventType::SCROLLING);
    return true;
}

void ScrollView::endDrag(const Vec2& location) {
    if (!_dragging) return;
    // The end point may differ from the last move, and this step alone can pass the threshold.
    dragTo(location);
    _dragging = false;
    if (!_dragActive) return;
    _dragActive = false;
    const Vec2& at = _inner->getPosition();
    if (at.y == minOffsetY()) notify(EventType::SCROLL_TO_TOP);
    // When the container is no taller than the view both limits are 0, so the second test keeps
    // the bottom from being reported together with the top.
    if (at.y == 0 && minOffsetY() < 0) notify(EventType::SCROLL_TO_BOTTOM);
    if (at.x == 0 && minOffsetX() < 0) notify(EventType::SCROLL_TO_LEFT);
    if (at.x == minOffsetX() && minOffsetX() < 0) notify(EventType::SCROLL_TO_RIGHT);
    // Runs after the edge events and gets the movement since the touch began, not the last step.
    onDragEnded(location - _dragStart);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) return false;
    beginDrag(touch->getLocation());
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    dragTo(touch->getLocation());
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    endDrag(touch->getLocation());
    Layout::onTouchEnded(touch, event);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    endDrag(touch->getLocation());
    Layout::onTouchCancelled(touch, event);
}

void ScrollView::handleChildTouch(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
        case TouchEventType::BEGAN:
            beginDrag(touch->getLocation());
            break;
        case TouchEventType::MOVED:
            // dragTo returns false up to the threshold, so a small wobble leaves the touch with
            // the child widget.
            if (dragTo(touch->getLocation())) sender->yieldTouchToScroll();
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            endDrag(touch->getLocation());
            break;
    }
}

// ---- Tree forwarding
// ---------------------------------------------------------------------------------------

void ScrollView::addChild(Node* child) {
    _inner->addChild(child);
}
void ScrollView::addChild(Node* child, int localZOrder) {
    _inner->addChild(child, localZOrder);
}
void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    _inner->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    _inner->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // The container itself is refused, since nearly everything here uses _inner without testing
    // it.
    if (child != _inner) _inner->removeChild(child, cleanup);
}

void ScrollView::removeAllChildren() {
    _inner->removeAllChildren();
}
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    _inner->removeAllChildrenWithCleanup(cleanup);
}
Node* ScrollView::getChildByName(const std::string& name) const {
    return _inner->getChildByName(name);
}
Node* ScrollView::getChildByTag(int tag) const {
    return _inner->getChildByTag(tag);
}

void ScrollView::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = _inner->getChildByName(name)) _inner->removeChild(child, cleanup);
}

void ScrollView::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = _inner->getChildByTag(tag)) _inner->removeChild(child, cleanup);
}

const Vector<Node*>& ScrollView::getChildren() const {
    return _inner->getChildren();
}
std::size_t ScrollView::getChildrenCount() const {
    return _inner->getChildrenCount();
}

// ---- Clone
// -------------------------------------------------------------------------------------------------

Widget* ScrollView::makeEmptyCopy() const {
    return ScrollView::create();
}

void ScrollView::copyStateFrom(const Widget* model) {
    Layout::copyStateFrom(model);
    const auto* view = static_cast<const ScrollView*>(model);
    _direction = view->_direction;
    _inner->setLayoutType(view->_inner->getLayoutType());
    // The size comes first because the clamp below depends on it. Passing the raw request, not the
    // grown size, lets the copy shrink again as the model would.
    setInnerContainerSize(view->_innerRequest);
    _inner->setPosition(clampOffset(view->_inner->getPosition()));
}

void ScrollView::copyChildrenFrom(const Widget* model) {
    // Copies go from container to container; the copy already has its own container from init, so
    // the model's is not cloned as a child.
    NodeCloner::cloneChildren(static_cast<const ScrollView*>(model)->_inner, _inner);
}

}  // namespace ui
}  // namespace eng
