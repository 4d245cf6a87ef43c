// Small shared steps of the hub's pop-ups.
#include "screens/HubOverlay.h"

#include "core/SaveLoadData.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "services/RkGameServices.h"

eng::ui::Button* HubOverlay::bind(eng::Node* parent, const std::string& name, const Handler& handler) {
    auto* button = parent ? dynamic_cast<eng::ui::Button*>(parent->getChildByName(name)) : nullptr;
    if (button) button->addTouchEventListener(handler);
    return button;
}

void HubOverlay::showLeaderboard() {
    RkGameServices* services = RkGameServices::getInstance();
    services->submitScore("leaderboard_high_score", SaveLoadData::loadTotalScore(0));
    services->showLeaderBoardIntent("All");
}
