// A named event with an optional pointer to the sender's data.
#pragma once

#include <string>

#include "engine/events/Event.h"

namespace eng {

class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& name) : Event(Type::CUSTOM), _name(name) {}
    const std::string& getEventName() const { return _name; }
    // Not owned; valid for the dispatch only.
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

private:
    std::string _name;
    void* _userData = nullptr;
};

}  // namespace eng
