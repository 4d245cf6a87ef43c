// Widget flags, touch claiming and event delivery, content-size adapting and the deep clone.
#include "engine/ui/Widget.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Creation.h"
#include "engine/ui/Layout.h"
#include "engine/ui/NodeCloner.h"
#include "engine/ui/ScrollView.h"

namespace eng {
namespace ui {

// Turns dispatcher touches into widget events, resolves the content size and builds deep copies. A
// touch is claimed in onTouchBegan, and the later handlers act only while that claim stands; each
// passes the touch to the nearest scroll view before telling the widget's own callback, so the
// view can take the touch over first. Size changes end in Node::setContentSize followed by
// onSizeChanged. Cloning makes an empty instance, copies its state and then its children.
Widget::Widget() = default;

// The touch listener is bound to this node: Node's destructor takes it out of the dispatcher.
Widget::~Widget() = default;

Widget* Widget::create() {
    return finishCreation(new (std::nothrow) Widget());
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Set directly, since no size needs working out yet. The field starts as true, so a subclass
    // that wants adapting must turn it on after this init.
    _ignoreSize = false;
    return true;
}

void Widget::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Cleared without setHighlighted, so that one onLookChanged call covers both changes.
    if (!enabled) _highlighted = false;
    onLookChanged();
}

void Widget::setTouchEnabled(bool enabled) {
    if (_touchEnabled == enabled) return;
    _touchEnabled = enabled;
    EventDispatcher* dispatcher = getEventDispatcher();
    if (!enabled) {
        if (_touchListener && _touchListener->isRegistered())
            dispatcher->removeEventListener(_touchListener.get());
        _touchListener.reset();
        // The claim goes with the listener. If it stayed set, onTouchBegan would refuse every
        // touch once the widget was touch-enabled again.
        _touchClaimed = false;
        return;
    }
    _touchListener = EventListenerTouchOneByOne::create();
    // A new listener takes the stored flag here, because setSwallowTouches can reach a listener
    // only while one exists.
    _touchListener->setSwallowTouches(_swallowTouches);
    _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
}

void Widget::setBright(bool bright) {
    if (_bright == bright) return;
    _bright = bright;
    onLookChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (_highlighted == highlighted) return;
    _highlighted = highlighted;
    onLookChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0) return false;
    // A widget scaled to nothing (waiting to pop in) covers no point; its transform has no inverse.
    const AffineTransform toWorld = getNodeToWorldTransform();
    if (!toWorld.isInvertible()) return false;
    // The point is taken into local space, where the bounds start at zero. For an unscaled,
    // unrotated 100 by 40 widget whose corner is at (200, 300), the world point (250, 320) becomes
    // (50, 20) and is inside.
    return Rect(Vec2::ZERO, size).containsPoint(toWorld.inverse().apply(worldPoint));
}

bool Widget::clippingAncestorsContain(const Vec2& worldPoint) const {
    // Starts at the parent, so the widget's own bounds are left to hitTest. Ancestors that are not
    // clipping layouts are passed over.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        const auto* layout = dynamic_cast<const Layout*>(n);
        if (layout && layout->isClippingEnabled() && !layout->hitTest(worldPoint)) return false;
    }
    return true;
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    if (_ignoreSize == ignore) return;
    if (!ignore && !_hasCustomSize) _customSize = getContentSize();  // nothing asked for: keep the size shown
    _ignoreSize = ignore;
    updateContentSizeToRender();
}

void Widget::setContentSize(const Size& size) {
    // Recorded even while adapting: a size of 80 by 30 set then has no visible effect, but becomes
    // the content size once adapting is turned off.
    _customSize = size;
    _hasCustomSize = true;
    if (_ignoreSize) return;
    Node::setContentSize(size);
    onSizeChanged();
}

void Widget::updateContentSizeToRender() {
    // Calls the Node version on purpose. The Widget override would store the measured size as the
    // custom size, or return early while adapting.
    Node::setContentSize(_ignoreSize ? getAutoRenderSize() : _customSize);
    onSizeChanged();
}

// ---- Touches
// -----------------------------------------------------------------------------------------------

bool Widget::onTouchBegan(Touch* touch, Event*) {
    // One touch at a time: a second finger on a pressed widget goes to the listeners below.
    if (_touchClaimed || !_enabled || !_touchEnabled || !isVisibleInTree()) return false;
    Vec2 location = touch->getLocation();
    if (!hitTest(location) || !clippingAncestorsContain(location)) return false;
    // Callbacks may drop the last reference to this widget; the extra one keeps it alive until the
    // handler returns. The other touch handlers do the same.
    RefPtr<Widget> keep(this);
    _touchClaimed = true;
    // Clears what an earlier touch left behind; otherwise a touch once lost to scrolling would
    // make the next one end as CANCELED.
    _touchStolen = false;
    _touchBeganPosition = location;
    setHighlighted(true);
    propagateToScrollParent(TouchEventType::BEGAN, touch);
    dispatchTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (!_touchClaimed || !_enabled) return;
    RefPtr<Widget> keep(this);
    _touchMovePosition = touch->getLocation();
    propagateToScrollParent(TouchEventType::MOVED, touch);
    // Worked out after the scroll view has seen the move, because the view may have taken the
    // touch over during that call.
    setHighlighted(!_touchStolen && hitTest(_touchMovePosition) &&
                   clippingAncestorsContain(_touchMovePosition));
    dispatchTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (!_touchClaimed) return;
    // Released before the enabled check, so a widget disabled in the middle of a touch can still
    // claim the next one after it is enabled again.
    _touchClaimed = false;
    if (!_enabled) return;
    RefPtr<Widget> keep(this);
    _touchEndPosition = touch->getLocation();
    propagateToScrollParent(TouchEventType::ENDED, touch);
    bool inside = !_touchStolen && hitTest(_touchEndPosition) && clippingAncestorsContain(_touchEndPosition);
    setHighlighted(false);
    if (!inside) {
        dispatchTouchEvent(TouchEventType::CANCELED);
        return;
    }
    dispatchTouchEvent(TouchEventType::ENDED);
    // Enabled is tested again because the ENDED callback may have disabled the widget. The click
    // callback is copied first, so a handler that replaces it does not destroy the function being
    // run.
    if (_clickCallback && _enabled) {
        ClickCallback click = _clickCallback;
        click(this);
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (!_touchClaimed) return;
    _touchClaimed = false;
    if (!_enabled) return;
    RefPtr<Widget> keep(this);
    _touchEndPosition = touch->getLocation();
    propagateToScrollParent(TouchEventType::CANCELED, touch);
    setHighlighted(false);
    dispatchTouchEvent(TouchEventType::CANCELED);
}

void Widget::dispatchTouchEvent(TouchEventType type) {
    if (!_touchCallback) return;
    TouchCallback callback = _touchCallback;  // the handler may replace the listener
    callback(this, type);
}

void Widget::propagateToScrollParent(TouchEventType type, Touch* touch) {
    for (Node* n = getParent(); n; n = n->getParent()) {
        if (auto* view = dynamic_cast<ScrollView*>(n)) {
            if (view->isEnabled() && view->isTouchEnabled()) view->handleChildTouch(type, this, touch);
            // Stops at the nearest scroll view even when that view is disabled, so outer views are
            // not told by this walk.
            return;
        }
    }
}

void Widget::handleChildTouch(TouchEventType, Widget*, Touch*) {}

void Widget::onExit() {
    _touchClaimed = false;
    setHighlighted(false);
    Node::onExit();
}

// ---- Clone
// -------------------------------------------------------------------------------------------------

Widget* Widget::clone() const {
    Widget* copy = makeEmptyCopy();
    if (!copy) return nullptr;
    copy->copyProperties(this);
    copy->copyChildrenFrom(this);
    return copy;
}

Widget* Widget::makeEmptyCopy() const {
    return Widget::create();
}

void Widget::copyProperties(const Widget* model) {
    NodeCloner::copyNodeProperties(model, this);
    copyStateFrom(model);
    // Comes last because the adapting flag, the custom size and whatever a subclass measures must
    // all be copied first.
    updateContentSizeToRender();
}

void Widget::copyStateFrom(const Widget* model) {
    _ignoreSize = model->_ignoreSize;
    _customSize = model->_customSize;
    _hasCustomSize = model->_hasCustomSize;
    setEnabled(model->_enabled);
    setBright(model->_bright);
    setSwallowTouches(model->_swallowTouches);
    // Goes through the setter so that the copy registers a listener bound to itself; copying the
    // flag alone would leave it without touches.
    setTouchEnabled(model->_touchEnabled);
}

void Widget::copyChildrenFrom(const Widget* model) {
    NodeCloner::cloneChildren(model, this);
}

}  // namespace ui
}  // namespace eng
