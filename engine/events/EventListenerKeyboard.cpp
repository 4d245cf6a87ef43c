// Key listener: key pressed and key released.
#include "engine/events/EventListenerKeyboard.h"

#include <new>

namespace eng {

// Creates autoreleased key listeners that share one fixed ID; callbacks are assigned after create,
// so a fresh listener fails checkAvailable until one is set.
const char* const EventListenerKeyboard::LISTENER_ID = "__keyboard";

EventListenerKeyboard::EventListenerKeyboard() : EventListener(Type::KEYBOARD, LISTENER_ID) {}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new (std::nothrow) EventListenerKeyboard();
    if (listener) listener->autorelease();
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::clone() const {
    EventListenerKeyboard* copy = create();
    if (!copy) return nullptr;
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    // The enabled flag is private to the base, so it is copied through its setter.
    copy->setEnabled(isEnabled());
    return copy;
}

}  // namespace eng
