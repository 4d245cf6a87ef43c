// Listener for custom events of one name.
#include "engine/events/EventListenerCustom.h"

#include <new>

namespace eng {

// Builds listeners matched by event name: the name becomes the base class's listener ID, so clone
// can read it back and go through create again. A copy carries the enabled flag over but starts
// unregistered.
EventListenerCustom::EventListenerCustom(const std::string& eventName,
                                         const std::function<void(EventCustom*)>& callback)
    : EventListener(Type::CUSTOM, eventName), _callback(callback) {}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    // An empty std::function would throw when invoke calls it, so it is refused here.
    if (eventName.empty() || !callback) return nullptr;
    auto* listener = new (std::nothrow) EventListenerCustom(eventName, callback);
    if (listener) listener->autorelease();
    return listener;
}

EventListenerCustom* EventListenerCustom::clone() const {
    EventListenerCustom* copy = create(getListenerID(), _callback);
    if (copy) copy->setEnabled(isEnabled());
    return copy;
}

}  // namespace eng
