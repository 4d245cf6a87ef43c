// Hands touch, key and custom events to listeners in scene-graph or fixed priority.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/RefContainers.h"
#include "engine/base/Types.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListener.h"
#include "engine/events/EventTouch.h"

namespace eng {

class Event;
class EventCustom;
class EventListener;
class EventListenerCustom;
class Node;
class Scene;
class Touch;

// Order of listeners for one event: fixed priorities below 0 (lowest first), then the scene-graph
// listeners of the running scene, then fixed priorities above 0. Scene-graph order is the reverse of the
// draw order: the topmost drawn node first, so children come before their parent, higher z before lower
// z, later siblings before earlier ones; several listeners of one node: the latest registered first.
// Scene-graph listeners of nodes outside the running scene get nothing.
//
// A listener gets an event only when it is registered, enabled and its node (if any) is running. Touch
// began calls also need the node and all its ancestors visible. Listeners added during a dispatch first
// hear the next event; listeners removed during a dispatch are not called any more.
//
// Input from the GL view or a test driver is queued and dispatched in the director's input step (see
// Director.h). While touches are blocked (during a scene fade) queued touches are dropped.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Refused (logged) for a null or already registered listener, a listener without the callbacks it
    // needs, a null node, or fixed priority 0 (reserved for scene-graph listeners). Retains the listener.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A listener without node at fixed priority 1; returns it (nullptr when refused).
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    // The listeners bound to the node (and its subtree when recursive).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    // Only the custom-event listeners bound to the node (and its subtree when recursive).
    void removeCustomEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    // While disabled, nothing is dispatched.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // Dispatches at once (custom and keyboard events; touch events go through the queue).
    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // ---- Input -----------------------------------------------------------------------------------------
    // `location` in design coordinates.
    void queueTouch(EventTouch::EventCode code, int touchId, const Vec2& location);
    void queueKey(EventKeyboard::KeyCode code, bool pressed);
    // The director's input step.
    void dispatchQueuedInput();
    std::size_t pendingInput() const { return _queue.size(); }
    // Blocking cancels the touches in progress (claimers get onTouchCancelled) and drops touches until
    // unblocked.
    void setTouchesBlocked(bool blocked);
    bool areTouchesBlocked() const { return _touchesBlocked; }
    void cancelAllTouches();

    // ---- Introspection (tests, widgets) ----------------------------------------------------------------
    std::size_t getListenerCount() const;
    std::size_t getListenerCountForTarget(const Node* node) const;
    bool hasEventListener(const std::string& listenerID) const;
    // Touch listeners in the order a touch began now would try them.
    std::vector<EventListener*> touchListenersInPriorityOrder() const;

private:
    struct Input {
        bool isTouch;
        EventTouch::EventCode touchCode;
        int touchId;
        Vec2 location;
        EventKeyboard::KeyCode keyCode;
        bool pressed;
    };
    struct Claim {
        RefPtr<Touch> touch;
        std::vector<RefPtr<EventListener>> claimers;  // in priority order
    };

    bool registerListener(EventListener* listener, Node* node, int fixedPriority);
    void unregisterAt(std::size_t index);
    std::vector<RefPtr<EventListener>> ordered(EventListener::Type type, const std::string& id) const;
    bool canReceive(const EventListener* listener, bool touchBegan) const;
    void dispatchTouch(EventTouch::EventCode code, int touchId, const Vec2& location);
    void touchBegan(int touchId, const Vec2& location);
    void touchFollowUp(EventTouch::EventCode code, int touchId, const Vec2& location);
    void dispatchKey(EventKeyboard::KeyCode code, bool pressed);
    void dispatchCustom(EventCustom* event);

    std::vector<EventListener*> _listeners;  // retained, registration order
    std::map<int, Claim> _claims;            // touches in progress
    std::vector<Input> _queue;
    bool _enabled = true;
    bool _touchesBlocked = false;
    unsigned long long _nextOrder = 0;
};

}  // namespace eng
