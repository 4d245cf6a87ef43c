// The values that cross between the native side and the simulated host in direct calls.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace host {

// An argument of a direct call: the host's boolean, int, double or string. A C string literal is a string
// here (a plain variant would take it for a boolean).
struct HostArg : std::variant<bool, int, double, std::string> {
    using variant::variant;
    HostArg(const char* text) : variant(std::string(text ? text : "")) {}  // NOLINT: implicit on purpose
};
using HostArgs = std::vector<HostArg>;
// A result: nothing (a void method), or one of the argument kinds.
using HostResult = std::variant<std::monostate, bool, int, double, std::string>;

}  // namespace host
