// Key listener: key pressed and key released.
#pragma once

#include <functional>

#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListener.h"

namespace eng {

// Carries two optional key callbacks, which the owner assigns directly after create and before
// registering the listener.
class EventListenerKeyboard : public EventListener {
public:
    static const char* const LISTENER_ID;

    static EventListenerKeyboard* create();

    // One callback is enough, so either may be empty; test it before calling.
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }
    EventListenerKeyboard* clone() const override;

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard();
};

}  // namespace eng
