// One finger on the screen: where it is, where it was, where it started.
#include "engine/events/Touch.h"

#include <new>

namespace eng {

Touch* Touch::create(int id, const Vec2& location) {
    auto* touch = new (std::nothrow) Touch(id, location);
    if (touch) touch->autorelease();
    return touch;
}

void Touch::moveTo(const Vec2& location) {
    _previous = _location;
    _location = location;
}

}  // namespace eng
