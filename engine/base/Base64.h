// The RFC 4648 base64 alphabet, shared by the decoders of map layers and of stored values.
#pragma once

namespace eng {

// The 6-bit value of a base64 character, or -1 for a character outside the alphabet (including '=').
inline int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace eng
