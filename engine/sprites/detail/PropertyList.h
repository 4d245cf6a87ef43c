// Reader of XML property lists into the engine's variant value.
#pragma once

#include <string>

#include "engine/base/Value.h"

namespace eng {

class PropertyList {
public:
    // dict → ValueMap, array → ValueVector, string/date/data → text, integer → int (a value past
    // 32 bits becomes a double), real → double, true/false → bool. On a parse error gives Null and
    // sets *error (when given).
    static Value parse(const std::string& xml, std::string* error = nullptr);
    // Reads "{a,b}" or "{{a,b},{c,d}}" style number lists; false unless exactly `count` numbers.
    static bool parseNumbers(const std::string& text, float* out, int count);
};

}  // namespace eng
