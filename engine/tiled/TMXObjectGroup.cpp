// Object-group look-ups.
#include "engine/tiled/TMXObjectGroup.h"

namespace eng {

// Finds a property by its key and an object by scanning for the first whose "name" text matches
// exactly; a miss yields an empty result, not an error.
Value TMXObjectGroup::getProperty(const std::string& name) const {
    auto it = _properties.find(name);
    return it == _properties.end() ? Value() : it->second;
}

ValueMap TMXObjectGroup::getObject(const std::string& name) const {
    for (const Value& object : _objects) {
        const ValueMap& map = object.asValueMap();
        auto it = map.find("name");
        if (it != map.end() && it->second.asString() == name) return map;
    }
    return ValueMap();
}

}  // namespace eng
