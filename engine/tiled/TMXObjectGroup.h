// A named group of map objects, each a ValueMap of its attributes and properties.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/base/Value.h"

namespace eng {

// Every object holds at least "name", "type" (the "type" attribute, or the newer "class"), "id" (int),
// "x", "y", "width", "height", "rotation" (floats) and "visible" (bool). x and y are exactly as the file
// writes them: pixels from the map's top-left corner with y growing downwards (for a tile object, one
// with "gid", Tiled's y is the object's bottom edge). Optional keys: "gid" and "gidFlags" (the flag
// bits >> 28), "points" (polygon or polyline: a ValueVector of {"x","y"} maps relative to the object),
// the shape flags "polygon", "polyline", "ellipse", "point", "capsule" (true when present), and "text".
// Custom properties are merged in but never replace those attribute keys.
class TMXObjectGroup : public Ref {
public:
    TMXObjectGroup() = default;

    const std::string& getGroupName() const { return _groupName; }
    void setGroupName(const std::string& name) { _groupName = name; }

    // Null when the group has no such property.
    Value getProperty(const std::string& name) const;
    const ValueMap& getProperties() const { return _properties; }
    ValueMap& getProperties() { return _properties; }

    // The first object of that name; an empty map when none.
    ValueMap getObject(const std::string& name) const;
    const ValueVector& getObjects() const { return _objects; }
    ValueVector& getObjects() { return _objects; }

    const Vec2& getPositionOffset() const { return _offset; }
    void setPositionOffset(const Vec2& offset) { _offset = offset; }

private:
    std::string _groupName;
    ValueMap _properties;
    ValueVector _objects;
    Vec2 _offset;
};

}  // namespace eng
