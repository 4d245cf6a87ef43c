// Small shared steps of the hub's pop-ups: buttons found and bound by name, and the leaderboard.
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

    // The named direct child of the parent when it is a button, with the handler attached; none otherwise.
    static eng::ui::Button* bind(eng::Node* parent, const std::string& name, const Handler& handler);
    // Submits the total score to "leaderboard_high_score", then shows every leaderboard ("All").
    static void showLeaderboard();
};
