// One finger on the screen: where it is, where it was, where it started.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

// Locations are in design coordinates, origin at the lower left (what the GL view makes of screen pixels).
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getID() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }

    // A new location; the current one becomes the previous one.
    void moveTo(const Vec2& location);

private:
    Touch(int id, const Vec2& location)
        : _id(id), _location(location), _previous(location), _start(location) {}
    int _id;
    Vec2 _location;
    Vec2 _previous;
    Vec2 _start;
};

}  // namespace eng
