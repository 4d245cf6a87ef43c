// Shared static helpers: random numbers, the screen-ratio class, clock texts, text replacement, slot lists,
// cloning.
#pragma once

#include <map>
#include <string>

#include "engine/base/Types.h"

namespace eng {
class Armature;
class Node;
class ParticleSystemQuad;
}  // namespace eng

class Kit {
public:
    // a + r mod (b - a + 1) with r from rand(); both ends included. A reversed pair is taken in order.
    static int randomInt(int a, int b);
    // a + (b - a) * ((r & 0x7FFF) / 32767) in single precision; both ends reachable.
    static float randomFloat(float a, float b);

    // Exactly one of 1.777f, 1.666f, 1.6f, 1.5f, 1.333f for the visible size's long side over its short
    // side, or that raw ratio when it falls in no class.
    static float getRatio();
    static float ratioClassOf(float width, float height);

    // Replaces the first occurrence of from, searching the new text from its start, until none is left.
    // An empty from gives the text unchanged; when to contains from (which would never end) every
    // occurrence is replaced in one left-to-right pass instead.
    static std::string replaceString(const std::string& text, const std::string& from, const std::string& to);

    static std::string convertSecondTo_MMSS(int seconds);
    static std::string convertSecondTo_HHMMSS(int seconds);

    // The key/value list parser of the slot lists ("0,colt,1,shotgun"): tokens split at any delimiter
    // (runs count as one), alternating integer key and text value; the last pair of a key wins.
    static std::map<int, std::string> convertStrTo_int_string(const std::string& text,
                                                              const std::string& delimiters);

    // Console output of another platform; nothing to do here.
    static void LogWin32(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void LogWin32WithColor(int colour, const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Left and bottom the larger, right and top the smaller; disjoint rectangles give a negative size.
    static eng::Rect rectIntersection(const eng::Rect& a, const eng::Rect& b);

    // An empty node with the source's user object and clones of its direct children that are armatures,
    // quad particle systems or widgets (other children and grandchildren are left out). Autoreleased.
    static eng::Node* cloneNode(eng::Node* source);
    // An armature of the same data playing the same movement, with the same speed and node properties;
    // none when the data is not registered.
    static eng::Armature* cloneArmature(eng::Armature* source);
    // A system of the same size and emitter settings with the same node properties (but the colour); none
    // when it cannot be created.
    static eng::ParticleSystemQuad* cloneParticleSystemQuad(eng::ParticleSystemQuad* source);
};
