// Touch listener that handles one touch at a time and may claim and swallow it.
#include "engine/events/EventListenerTouchOneByOne.h"

#include <new>

namespace eng {

// Creates autoreleased touch listeners that share one fixed ID and start with no callbacks and
// swallowing off. The owner sets at least onTouchBegan before registering, since checkAvailable
// requires it.
const char* const EventListenerTouchOneByOne::LISTENER_ID = "__touch_one_by_one";

EventListenerTouchOneByOne::EventListenerTouchOneByOne()
    : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID) {}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new (std::nothrow) EventListenerTouchOneByOne();
    if (listener) listener->autorelease();
    return listener;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    EventListenerTouchOneByOne* copy = create();
    if (!copy) return nullptr;
    // Callbacks are copied as std::function values, so whatever they captured by pointer is shared
    // between both listeners.
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    copy->_swallow = _swallow;
    copy->setEnabled(isEnabled());
    return copy;
}

}  // namespace eng
