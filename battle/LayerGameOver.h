// The overlay that closes a lost battle: counts the death, keeps the battle's coins, bullets, kills and
// daily-task progress and writes the save file, lists the missions with the stars already earned, shows
// the level's recommendations, and offers replay or the level map.
#pragma once

#include <string>

#include "core/Overlay.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace eng {
namespace ui {
class Text;
}
}  // namespace eng

class Hud;
class Level;
class Player;

// Opening (the end of a lost battle): create() (counts the death); setupUI(hud, player);
// addToCurrentScene(); loadMission(level); loadRecommend(level). Entering the stage plays the game-over
// music and shows the banner ad.
class LayerGameOver : public Overlay<eng::Node> {
public:
    static constexpr OverlayPlace kPlace{"LayerGameOver", 2, true};

    static LayerGameOver* create();
    bool init() override;
    void onEnter() override;

    static bool have();
    // Adds the overlay to the running scene at z-order 2 under "LayerGameOver".
    void addToCurrentScene();

    // Saves the battle's results from the HUD; the player is not read and may be null.
    void setupUI(Hud* hud, Player* player);
    void loadMission(Level* level);
    // Reports the failed mission and fills the recommendation rows.
    void loadRecommend(Level* level);
    void infoMission_GO(eng::Node* row, const std::string& text, int level, const std::string& key);

    void replayBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void menuBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);

    Hud* hud = nullptr;  // not owned
    eng::Node* missionBoard = nullptr;
    eng::Node* recommendBoard = nullptr;
    eng::ui::Text* coinText = nullptr;

protected:
    LayerGameOver() : Overlay(kPlace) {}

private:
    bool leaving = false;
};
