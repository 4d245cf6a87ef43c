// Writes the engine's variant values as compact JSON text.
#pragma once

#include <string>

#include "engine/base/Value.h"

class ValueJsonStringVisitor {
public:
    static std::string visit(const eng::Value& value);
    static std::string visit(const eng::ValueVector& values);
    static std::string visitMap(const eng::ValueMap& map);
    static std::string visitMap(const eng::ValueMapIntKey& map);
    // The text as a JSON string literal, quotes included.
    static std::string quote(const std::string& text);
};
