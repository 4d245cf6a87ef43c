// The mission vocabulary shared by the briefing, the pause, game-over and win screens: the one-letter
// reward keys, the level value behind each, the row texts, when a mission is met on a win, the two orders
// of main-mission texts, the saved reward flags, and the bodies of the mission rows and lists.
#pragma once

#include <functional>
#include <string>

namespace eng {
class Node;
}

class Level;
class MainGame;
struct MissionGoal;

class Missions {
public:
    // "a" is the main mission; the optional ones follow in this order.
    static const char* const kMainKey;
    static const char* const kOptionalKeys[8];  // "s", "d", "f", "g", "h", "j", "k", "l"

    // Which main-mission text a screen chooses: the win screen's order or that of the pause, game-over
    // and briefing screens.
    enum class MainOrder { Win, Pause };

    // The level's current map version ("%d" of the level when none is stored).
    static std::string mapVersion(int level);
    // The mission title of the level's map version; "" when the table has none.
    static std::string title(int level);

    // The main-mission text. hasVillager / hasHouseMission are the facts the order looks at first: for
    // the win screen the battle's objects, for the others the level's records (see mainTextFor).
    static std::string mainText(const Level& level, MainOrder order, bool hasVillager, bool hasHouseMission);
    // The text by order Pause from the level's own records.
    static std::string mainTextPause(const Level& level);
    // The text by order Win from the battle's villager and house mission.
    static std::string mainTextWin(const MainGame& game);

    // The level's goal behind an optional key; none for another key.
    static const MissionGoal* goal(const Level& level, const std::string& key);
    // The row text of an optional mission with its target.
    static std::string optionalText(const std::string& key, int target);
    // Whether an optional mission is met at the end of a won battle (the main one always is). A "s" row
    // without a house to defend or an "h" row without a villager is not met.
    static bool isMet(const MainGame& game, const std::string& key);

    // Whether the level's reward flag for the key is set under its current map version.
    static bool isRewarded(int level, const std::string& key);
    static void setRewarded(int level, const std::string& key);

    // A read-only row: "missionText" gets the text, "star_on" shows exactly when the flag is set.
    static void fillReadOnlyRow(eng::Node* row, const std::string& text, int level, const std::string& key);
    // The win screen's row: when the flag is clear and the mission was met, sets the flag, shows the
    // unlit star and pops the lit one in after delaySeconds; returns true exactly then. A flag already set
    // shows the lit star at once.
    static bool fillWinRow(eng::Node* row, const std::string& text, int level, const std::string& key,
                           bool completed, float delaySeconds);
    // The star pop-in: "star_off" hidden, "star_on" shown at scale 5 scaled to 1 in 0.1 s, the reward sound.
    static void popStar(eng::Node* row);

    // One row of a list as the screen's row builder gets it.
    using RowBuilder = std::function<void(eng::Node* row, const std::string& text, const std::string& key)>;
    // Builds a mission list in a board holding "mission_title" and the template "missionP": the title,
    // the main row at the template's place, then one row per existing optional mission, each `step` lower.
    // With templateIsMainRow the template itself is the main row and the others are copies (the win
    // screen); otherwise every row is a copy and the template is removed at the end. Returns the number of
    // rows made; 0 (nothing changed) when the board lacks the template.
    static int buildList(eng::Node* board, const Level& level, const std::string& mainText, float step,
                         bool templateIsMainRow, const RowBuilder& buildRow);
    // The read-only list of the pause, game-over and briefing screens (order Pause).
    static int buildReadOnlyList(eng::Node* board, const Level& level, float step);
};
