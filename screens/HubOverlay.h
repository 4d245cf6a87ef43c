// A shared step of the hub's pop-ups: the leaderboard.
#pragma once

class HubOverlay {
public:
    // Submits the total score to "leaderboard_high_score", then shows every leaderboard ("All").
    static void showLeaderboard();
};
