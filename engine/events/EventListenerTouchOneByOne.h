// Touch listener that handles one touch at a time and may claim and swallow it.
#pragma once

#include <functional>

#include "engine/events/EventListener.h"

namespace eng {

class Event;
class Touch;

// onTouchBegan returns whether the listener claims the touch; only claimers get its moved, ended and
// cancelled calls. A claimer that swallows stops the began call from reaching listeners below it. The
// listener is not hit-tested: the handler decides (see EventDispatcher for the order and the conditions).
class EventListenerTouchOneByOne : public EventListener {
public:
    static const char* const LISTENER_ID;

    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }
    EventListenerTouchOneByOne* clone() const override;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    EventListenerTouchOneByOne();
    bool _swallow = false;
};

}  // namespace eng
