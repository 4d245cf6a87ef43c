// A layout check for any running scene: what a person sees of each open screen stands inside the screen
// and inside its board, and nothing that must be read or touched lies on something else.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace eng {
class Node;
}

namespace layoutcheck {

// Contract.
//
// Screens. Every direct child of the running scene is an open screen (the screen under a pop-up stays
// open). Pairs are only compared within one screen: a pop-up's board drawn over the screen beneath is
// meant to hide it. Within a screen, a modal backdrop does the same: a visible widget other than a button
// or a text that takes and swallows touches on the whole visible screen (the full-screen touch panel of an
// overlay added inside a screen, such as the briefing inside the battle) covers everything drawn before
// it, which is then compared neither with it nor with anything drawn after it. What is drawn before it
// is still compared within itself, and an element drawn after it (a control placed above the overlay)
// is compared with the overlay's own.
//
// Elements. A node takes part while it is visible with every ancestor, its opacity times its ancestors'
// (as the renderer multiplies them; a colour layer does not pass its own on) is above zero, and its box
// has an area. The box of a node is its content box (0, 0, content size) under its node-to-world
// transform, cut to every clipping ancestor (a clipping layout, so every scroll and list view, and a clipping
// node that is not inverted, to the box of what its stencil draws: a shape node's shapes, else the stencil's
// content box); a node cut away entirely is not shown and does not take part. Three kinds take part:
// - a text: a ui::Text with a non-empty string, and the title of a ui::Button. Its box is the ink the
//   renderer lays out: the font's measured size (Font::measure at the font size, in node units), aligned
//   inside the text area when the text has one (a button title: centred in the button);
// - a button: a ui::Button, its content box;
// - an image: a Sprite with a texture, a ui::ImageView, ui::LoadingBar or a Button with a picture, a
//   ui::Layout with a background picture; the content box. Colour layers and background colours are not
//   images (backdrops dim, they do not cover).
//
// Board. The board of an element is the picture named "frame" that is a direct child of the element's
// nearest ancestor named "Board" or "board" (a node without such a picture is no board). The frame itself
// belongs to no board. An element without a board only has to be on the screen.
//
// Own icon. An image is a text's own icon when it lies below the text in the tree (an icon child of the
// text) or below the button the text labels (the button itself, its marks, the picture a title is
// drawn on). A text's designed box is its text area when it has one, else the button it labels (its title,
// or a text that is a direct child of the button); a text without either has no designed box.
//
// Faults (tolerance kTolerance design units, so that float noise is no fault):
// - OffScreen: an element's box is not inside the visible rect (Director's visible origin and size);
// - OffBoard: an element's box is not inside its board's frame box;
// - ButtonsOverlap: two buttons' boxes intersect, neither below the other in the tree;
// - TextsOverlap: two texts' boxes intersect, neither below the other in the tree;
// - TextTooWide: a text's measured width is more than its designed box's width;
// - TextCovered: an image drawn after a text (later in the renderer's walk: z-order, then arrival) covers
//   part of the text's box and is not its own icon.
// Each fault names the node's path from the scene (names joined by '/', an unnamed node as its class in
// angle brackets, a name shared by siblings followed by "[n]", a button's title as "button:title") and the
// rectangles involved.
//
// Allowed faults. allowances() lists the faults that the game's own numbers make unavoidable (a fixed row
// step, a code-placed button), each with its reason; findFaults leaves out the faults that match one
// unless Options::strict is set.
enum class FaultKind { OffScreen, OffBoard, ButtonsOverlap, TextsOverlap, TextTooWide, TextCovered };

constexpr float kTolerance = 0.5f;

struct Fault {
    FaultKind kind;
    std::string path;
    eng::Rect box;
    // The screen, the board's frame, the other node or the designed box.
    std::string otherPath;
    eng::Rect otherBox;
    // "TextCovered: Scene/.../price (10,20 40x22) under Scene/.../Image_1 (30,20 32x32)".
    std::string describe() const;
};

// A fault that is allowed: its kind and glob patterns of its two paths ('*' matches any run of
// characters, '/' included; an empty other pattern matches anything).
struct Allowance {
    FaultKind kind;
    const char* path;
    const char* other;
    const char* reason;
};

struct Options {
    // Subtrees that take no part: a scrolling world whose pictures pass the screen's edges by design.
    std::vector<const eng::Node*> scenery;
    // Report the allowed faults too.
    bool strict = false;
};

const std::vector<Allowance>& allowances();
const char* kindName(FaultKind kind);

// The faults of the running scene; none when nothing runs.
std::vector<Fault> findFaults(const Options& options = Options());
// One line per fault, for a test's failure message; "" when there is none.
std::string report(const std::vector<Fault>& faults);

}  // namespace layoutcheck
