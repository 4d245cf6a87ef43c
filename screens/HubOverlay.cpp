// A shared step of the hub's pop-ups.
#include "screens/HubOverlay.h"

#include "core/SaveLoadData.h"
#include "services/RkGameServices.h"

void HubOverlay::showLeaderboard() {
    RkGameServices* services = RkGameServices::getInstance();
    // The score is submitted first, so the request is already made when the leaderboard opens.
    services->submitScore("leaderboard_high_score", SaveLoadData::loadTotalScore(0));
    services->showLeaderBoardIntent("All");
}
