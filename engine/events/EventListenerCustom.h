// Listener for custom events of one name.
#pragma once

#include <functional>
#include <string>

#include "engine/events/EventListener.h"

namespace eng {

class EventCustom;

class EventListenerCustom : public EventListener {
public:
    // nullptr for an empty name or callback.
    static EventListenerCustom* create(const std::string& eventName,
                                       const std::function<void(EventCustom*)>& callback);

    bool checkAvailable() const override { return static_cast<bool>(_callback); }
    EventListenerCustom* clone() const override;
    void invoke(EventCustom* event) const { _callback(event); }

private:
    EventListenerCustom(const std::string& eventName, const std::function<void(EventCustom*)>& callback);
    std::function<void(EventCustom*)> _callback;
};

}  // namespace eng
