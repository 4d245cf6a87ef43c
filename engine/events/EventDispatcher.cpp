// Hands touch, key and custom events to listeners in scene-graph or fixed priority.
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/events/EventCustom.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"
#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {

using NodeListeners = std::unordered_map<const Node*, std::vector<EventListener*>>;

// Appends the listeners of the subtree in draw order: negative-z children, the node, the rest.
void collectInDrawOrder(const Node* node, const NodeListeners& byNode, std::vector<EventListener*>& out) {
    // The index is shared by both loops, so the first stops at the first child with z of 0 or more
    // and the second resumes there. This relies on the children coming in ascending z. With
    // children A at z -1 and B at z 1, the output is A's subtree, then the node's own listeners,
    // then B's subtree.
    const std::vector<Node*> children = node->sortedChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collectInDrawOrder(children[i], byNode, out);
    auto own = byNode.find(node);
    // The listeners of one node go in by registration order, and the later reversal in ordered()
    // turns that into latest first.
    if (own != byNode.end()) out.insert(out.end(), own->second.begin(), own->second.end());
    for (; i < children.size(); ++i) collectInDrawOrder(children[i], byNode, out);
}

// The node itself is part of the set, so callers need no separate test for the root of the
// subtree.
void collectSubtree(const Node* node, std::unordered_set<const Node*>& out) {
    out.insert(node);
    for (const Node* child : node->getChildren()) collectSubtree(child, out);
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Dropping the claims releases their touches and listener references without calling
    // onTouchCancelled, so no handler runs because of this step.
    _claims.clear();
    removeAllEventListeners();
}

// ---- Registration ----------------------------------------------------------------------------------------

bool EventDispatcher::registerListener(EventListener* listener, Node* node, int fixedPriority) {
    // All checks come before any change, so a refused listener is neither retained nor altered.
    if (!listener) {
        log("EventDispatcher: null listener ignored");
        return false;
    }
    // One listener object holds a single node, priority and order, so a second registration would
    // overwrite the values the first one depends on.
    if (listener->_registered) {
        log("EventDispatcher: listener '%s' is already registered", listener->getListenerID().c_str());
        return false;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: listener '%s' lacks its callbacks", listener->getListenerID().c_str());
        return false;
    }
    // This reference is balanced by the release in unregisterAt.
    listener->retain();
    listener->_registered = true;
    listener->_node = node;
    listener->_fixedPriority = fixedPriority;
    // The counter only goes up, so two listeners never share an order value and sorting equal
    // priorities has one definite result.
    listener->_order = _nextOrder++;
    _listeners.push_back(listener);
    return true;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        log("EventDispatcher: scene-graph listener without node ignored");
        return;
    }
    registerListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    // A listener with no node is sorted purely by the sign of its priority, and 0 belongs to
    // neither the group before the scene graph nor the one after it.
    if (fixedPriority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners; ignored");
        return;
    }
    registerListener(listener, nullptr, fixedPriority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    // On success the dispatcher holds its own reference, so the returned pointer stays valid at
    // least as long as the listener is registered.
    if (!listener || !registerListener(listener, nullptr, 1)) return nullptr;
    return listener;
}

void EventDispatcher::unregisterAt(std::size_t index) {
    EventListener* listener = _listeners[index];
    // The entry leaves the list and the fields are reset before the release, because the release
    // may destroy the listener. Clearing the registered flag is also what makes canReceive skip it
    // in a dispatch that is already under way.
    _listeners.erase(_listeners.begin() + static_cast<std::ptrdiff_t>(index));
    listener->_registered = false;
    listener->_node = nullptr;
    listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    // An unknown, null or already removed listener is simply not found, so removing twice does no
    // harm.
    auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it != _listeners.end()) unregisterAt(static_cast<std::size_t>(it - _listeners.begin()));
}

// Works in two passes because removeEventListener erases from the very vector being scanned, which
// would invalidate the iteration. The matches are collected first and then removed one at a time.
template <class Pred>
static void removeWhere(std::vector<EventListener*>& listeners, EventDispatcher& dispatcher, Pred pred) {
    std::vector<EventListener*> doomed;
    for (EventListener* l : listeners) {
        if (pred(l)) doomed.push_back(l);
    }
    for (EventListener* l : doomed) dispatcher.removeEventListener(l);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    std::unordered_set<const Node*> nodes{node};
    if (recursive && node) collectSubtree(node, nodes);
    // The test for a node matters when the argument is null: the set then holds a null pointer,
    // which would otherwise match every fixed-priority listener. As written, a null node removes
    // nothing.
    removeWhere(_listeners, *this, [&](EventListener* l) { return l->_node && nodes.count(l->_node); });
}

void EventDispatcher::removeCustomEventListenersForTarget(Node* node, bool recursive) {
    std::unordered_set<const Node*> nodes{node};
    if (recursive && node) collectSubtree(node, nodes);
    removeWhere(_listeners, *this, [&](EventListener* l) {
        return l->getType() == EventListener::Type::CUSTOM && l->_node && nodes.count(l->_node);
    });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    // The type is compared as well as the ID, so a touch or keyboard listener whose ID equals the
    // event name is left alone.
    removeWhere(_listeners, *this, [&](EventListener* l) {
        return l->getType() == EventListener::Type::CUSTOM && l->getListenerID() == eventName;
    });
}

// Removes from the back, so no remaining entries have to shift, and tests the list anew after each
// removal.
void EventDispatcher::removeAllEventListeners() {
    while (!_listeners.empty()) unregisterAt(_listeners.size() - 1);
}

// ---- Order -----------------------------------------------------------------------------------------------

std::vector<RefPtr<EventListener>> EventDispatcher::ordered(EventListener::Type type,
                                                            const std::string& id) const {
    // Builds a snapshot for one dispatch. The result holds references, so a handler may add or
    // remove listeners without disturbing the loop over it, and a removed listener stays alive
    // until that loop ends.
    std::vector<EventListener*> below, above;
    NodeListeners byNode;
    for (EventListener* l : _listeners) {
        if (l->getType() != type || l->getListenerID() != id) continue;
        if (l->_node) {
            // Priority 0 is refused at registration, so the second group holds only positive
            // values here.
            byNode[l->_node].push_back(l);
        } else {
            (l->_fixedPriority < 0 ? below : above).push_back(l);
        }
    }
    // Lower priority comes first and ties go to the earlier registration. Priorities 2, 1, 1
    // registered in that order are called as second, third, first.
    auto byPriority = [](const EventListener* l, const EventListener* r) {
        return l->_fixedPriority != r->_fixedPriority ? l->_fixedPriority < r->_fixedPriority
                                                      : l->_order < r->_order;
    };
    std::sort(below.begin(), below.end(), byPriority);
    std::sort(above.begin(), above.end(), byPriority);

    std::vector<EventListener*> graph;
    // The scene walk is skipped when no listener is bound to a node. With no running scene the
    // graph part stays empty and only fixed-priority listeners are returned.
    if (!byNode.empty()) {
        if (const Scene* scene = Director::getInstance()->getRunningScene())
            collectInDrawOrder(scene, byNode, graph);
        // Draw order A, parent, B becomes B, parent, A, so what is drawn last is asked first.
        std::reverse(graph.begin(), graph.end());
    }
    std::vector<RefPtr<EventListener>> result(below.begin(), below.end());
    result.insert(result.end(), graph.begin(), graph.end());
    result.insert(result.end(), above.begin(), above.end());
    return result;
}

bool EventDispatcher::canReceive(const EventListener* listener, bool touchBegan) const {
    // Asked again just before each call, not once per dispatch, since an earlier handler may have
    // removed or disabled this listener or taken its node off stage.
    if (!listener->_registered || !listener->isEnabled()) return false;
    const Node* node = listener->_node;
    if (!node) return true;
    // Visibility counts only when a touch begins. A node hidden in the middle of a touch still
    // gets the moves and the end, so it can finish what it started.
    return node->isRunning() && (!touchBegan || node->isVisibleInTree());
}

std::vector<EventListener*> EventDispatcher::touchListenersInPriorityOrder() const {
    std::vector<EventListener*> result;
    for (const RefPtr<EventListener>& l :
         ordered(EventListener::Type::TOUCH_ONE_BY_ONE, EventListenerTouchOneByOne::LISTENER_ID)) {
        // Uses the same order and filter as touchBegan but calls nothing. Blocked touches and a
        // disabled dispatcher are not taken into account. The raw pointers are good only while the
        // listeners stay registered.
        if (canReceive(l.get(), true)) result.push_back(l.get());
    }
    return result;
}

// ---- Dispatch --------------------------------------------------------------------------------------------

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event || !_enabled) return;
    switch (event->getType()) {
        case Event::Type::TOUCH: {
            auto* touchEvent = static_cast<EventTouch*>(event);
            // Only the code, id and location are passed on and a new event is built from them, so
            // stopping propagation does not show on the caller's touch event. Keys work the same
            // way, whereas a custom event is handed over itself. An event without a touch is
            // ignored.
            if (Touch* touch = touchEvent->getTouch()) {
                dispatchTouch(touchEvent->getEventCode(), touch->getID(), touch->getLocation());
            }
            break;
        }
        case Event::Type::KEYBOARD: {
            auto* keyEvent = static_cast<EventKeyboard*>(event);
            dispatchKey(keyEvent->getKeyCode(), keyEvent->isPressed());
            break;
        }
        case Event::Type::CUSTOM:
            dispatchCustom(static_cast<EventCustom*>(event));
            break;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on the stack, so listeners must not keep the pointer after they return.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchCustom(EventCustom* event) {
    // A custom listener's ID is matched against the event name, so only listeners for that name
    // are ordered and called.
    for (const RefPtr<EventListener>& l : ordered(EventListener::Type::CUSTOM, event->getEventName())) {
        if (!canReceive(l.get(), false)) continue;
        event->setCurrentTarget(l->_node);
        static_cast<EventListenerCustom*>(l.get())->invoke(event);
        if (event->isStopped()) break;
    }
}

void EventDispatcher::dispatchKey(EventKeyboard::KeyCode code, bool pressed) {
    EventKeyboard event(code, pressed);
    for (const RefPtr<EventListener>& l :
         ordered(EventListener::Type::KEYBOARD, EventListenerKeyboard::LISTENER_ID)) {
        if (!canReceive(l.get(), false)) continue;
        auto* keyboard = static_cast<EventListenerKeyboard*>(l.get());
        event.setCurrentTarget(l->_node);
        // The reference into the listener stays valid even if the callback removes its own
        // listener, because the snapshot still holds it.
        const auto& callback = pressed ? keyboard->onKeyPressed : keyboard->onKeyReleased;
        if (callback) callback(code, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchTouch(EventTouch::EventCode code, int touchId, const Vec2& location) {
    // Ends and cancels are dropped here too. No claim is left hanging by that, since
    // setTouchesBlocked cancels the claimed touches when blocking starts.
    if (_touchesBlocked) return;
    if (code == EventTouch::EventCode::BEGAN) {
        touchBegan(touchId, location);
    } else {
        touchFollowUp(code, touchId, location);
    }
}

void EventDispatcher::touchBegan(int touchId, const Vec2& location) {
    if (_claims.count(touchId)) {  // a finger id reused without an end: close the old touch first
        touchFollowUp(EventTouch::EventCode::CANCELLED, touchId, _claims[touchId].touch->getLocation());
    }
    Claim claim;
    // One touch object serves the whole gesture: it is stored in the claim and moved by each
    // follow-up, so claimers see the same pointer from began to end.
    claim.touch = Touch::create(touchId, location);
    EventTouch event(EventTouch::EventCode::BEGAN, claim.touch.get());
    for (const RefPtr<EventListener>& l :
         ordered(EventListener::Type::TOUCH_ONE_BY_ONE, EventListenerTouchOneByOne::LISTENER_ID)) {
        if (!canReceive(l.get(), true)) continue;
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(l.get());
        event.setCurrentTarget(l->_node);
        const bool claimed = touchListener->onTouchBegan(claim.touch.get(), &event);
        // A listener that removed itself inside its own callback is not recorded and cannot
        // swallow the touch, so the next listener is still tried. If A claims without swallowing
        // and B claims and swallows, the claimers are A and B, and a later C is never asked.
        if (claimed && l->_registered) {
            claim.claimers.push_back(l);
            if (touchListener->isSwallowTouches()) break;
        }
        if (event.isStopped()) break;
    }
    // A touch nobody claimed is not stored, so its moves and end find no entry in touchFollowUp
    // and are ignored.
    if (!claim.claimers.empty()) _claims[touchId] = std::move(claim);
}

void EventDispatcher::touchFollowUp(EventTouch::EventCode code, int touchId, const Vec2& location) {
    auto it = _claims.find(touchId);
    if (it == _claims.end()) return;
    // Works on a copy because handlers may change the map. For an end or cancel the entry is
    // erased before any callback, so a handler that calls cancelAllTouches does not close this
    // touch a second time.
    Claim claim = it->second;
    if (code != EventTouch::EventCode::MOVED) _claims.erase(it);
    // The copied claim refers to the same touch as the stored one, so the new location is kept for
    // the next move.
    claim.touch->moveTo(location);
    EventTouch event(code, claim.touch.get());
    for (const RefPtr<EventListener>& l : claim.claimers) {
        if (!canReceive(l.get(), false)) continue;
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(l.get());
        // BEGAN never arrives here, so whatever is neither MOVED nor ENDED is a cancel.
        const auto& callback = code == EventTouch::EventCode::MOVED   ? touchListener->onTouchMoved
                               : code == EventTouch::EventCode::ENDED ? touchListener->onTouchEnded
                                                                      : touchListener->onTouchCancelled;
        event.setCurrentTarget(l->_node);
        if (callback) callback(claim.touch.get(), &event);
        if (event.isStopped()) break;
    }
}

// ---- Input queue -----------------------------------------------------------------------------------------

void EventDispatcher::queueTouch(EventTouch::EventCode code, int touchId, const Vec2& location) {
    // The last two values are fillers for the key fields, which are not read when the first flag
    // marks a touch.
    _queue.push_back({true, code, touchId, location, EventKeyboard::KeyCode::KEY_NONE, false});
}

void EventDispatcher::queueKey(EventKeyboard::KeyCode code, bool pressed) {
    _queue.push_back({false, EventTouch::EventCode::BEGAN, 0, Vec2::ZERO, code, pressed});
}

void EventDispatcher::dispatchQueuedInput() {
    std::vector<Input> batch;
    batch.swap(_queue);  // input queued by handlers waits for the next frame
    // The queue has already been emptied, so input gathered while disabled is discarded rather
    // than replayed later.
    if (!_enabled) return;
    for (const Input& input : batch) {
        if (input.isTouch) {
            dispatchTouch(input.touchCode, input.touchId, input.location);
        } else {
            dispatchKey(input.keyCode, input.pressed);
        }
    }
}

void EventDispatcher::setTouchesBlocked(bool blocked) {
    // Only the change from unblocked to blocked cancels. The cancels go straight to touchFollowUp,
    // which does not look at the blocked flag.
    if (blocked && !_touchesBlocked) cancelAllTouches();
    _touchesBlocked = blocked;
}

void EventDispatcher::cancelAllTouches() {
    // The ids are copied first because each cancel erases from the map. Each is then looked up
    // again: with touches 0 and 1, a handler for 0 may already have closed 1, which is then
    // skipped.
    std::vector<int> ids;
    for (const auto& entry : _claims) ids.push_back(entry.first);
    for (int id : ids) {
        auto it = _claims.find(id);
        if (it != _claims.end())
            touchFollowUp(EventTouch::EventCode::CANCELLED, id, it->second.touch->getLocation());
    }
}

// ---- Introspection ---------------------------------------------------------------------------------------

std::size_t EventDispatcher::getListenerCount() const {
    return _listeners.size();
}

std::size_t EventDispatcher::getListenerCountForTarget(const Node* node) const {
    // A null node counts the listeners that are bound to no node, which are the fixed-priority
    // ones.
    return static_cast<std::size_t>(std::count_if(
        _listeners.begin(), _listeners.end(), [node](const EventListener* l) { return l->_node == node; }));
}

bool EventDispatcher::hasEventListener(const std::string& listenerID) const {
    // Matches listeners of every type, disabled ones included, and for custom listeners the ID is
    // the event name.
    return std::any_of(_listeners.begin(), _listeners.end(),
                       [&](const EventListener* l) { return l->getListenerID() == listenerID; });
}

}  // namespace eng
