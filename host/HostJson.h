// The simulated host's own JSON reading and writing of bridge texts (independent of the native side's codec).
#pragma once

#include <string>

#include "engine/base/Value.h"

namespace host {

class HostJson {
public:
    // Reads a bridge text: the message name and its params (empty when missing). False when the text is
    // not a JSON object with a string name.
    static bool readMessage(const std::string& text, std::string& name, eng::Value& params);
    // Writes a value as JSON: maps with their keys in sorted order; kinds without a JSON form become null.
    static std::string write(const eng::Value& value);
    // A bridge text; params that are empty leave the params member out.
    static std::string messageText(const std::string& name, const eng::Value& params);
};

}  // namespace host
