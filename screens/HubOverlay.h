// Small shared steps of the hub's pop-ups: their designer node shown at the visible centre, buttons found
// and bound by name, the banner ad, and the leaderboard.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace eng {
class Node;
namespace ui {
class Button;
}
}  // namespace eng

class HubOverlay {
public:
    using Handler = std::function<void(eng::Ref* sender, eng::ui::TouchEventType type)>;

    // Detaches the node from any parent, places it at the visible centre and adds it to the owner at
    // z-order 1. Returns the node (none stays none).
    static eng::Node* showCentred(eng::Node* owner, eng::Node* node);
    // The named direct child of the parent when it is a button, with the handler attached; none otherwise.
    static eng::ui::Button* bind(eng::Node* parent, const std::string& name, const Handler& handler);
    // Hides or shows the banner ad.
    static void banner(bool visible);
    // Submits the total score to "leaderboard_high_score", then shows every leaderboard ("All").
    static void showLeaderboard();
};
