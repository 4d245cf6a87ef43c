// The yes/no dialog that guards restarting the level being played (type 1), quitting the battle to the level
// map (type 2) and resetting all saved data (type 3). It hides the pop-up that opened it while it shows and
// brings it back on no.
#pragma once

#include "core/Overlay.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace eng {
class Timeline;
namespace ui {
class Text;
}
}  // namespace eng

// Use: create(); levelId = n (type 1); setType(t); addToCurrentScene(). The first yes or no is the only
// one taken: both buttons are disabled once either is pressed.
class LayerQuestion : public Overlay<eng::Node> {
public:
    static constexpr OverlayPlace kPlace{"LayerQuestion", 11, false};

    enum Type { kRestartLevel = 1, kQuitToMap = 2, kResetData = 3 };

    static LayerQuestion* create();
    ~LayerQuestion() override;
    bool init() override;
    // Plays "in"; hides the pause board ("LayerPause" out) and the settings pop-up underneath.
    void onEnter() override;

    static bool have();
    // The dialog of the running scene, or none.
    static LayerQuestion* current();
    // Adds the dialog to the running scene at z-order 11 under "LayerQuestion".
    void addToCurrentScene();
    // Stores the type and sets the message and warning texts for types 1 to 3.
    void setType(int type);
    void in();
    // Plays "out" and returns its length in seconds.
    float out();
    // Whether yes or no has been pressed (the dialog is on its way out).
    bool isAnswered() const { return answered; }

    void okBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void cancleBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);

    eng::Timeline* dialogTimeline = nullptr;
    eng::ui::Text* messageLabel = nullptr;
    eng::ui::Text* warningLabel = nullptr;
    int type = 0;
    int levelId = 0;

protected:
    LayerQuestion() : Overlay(kPlace) {}

private:
    static void stopBattle();
    static void restartLevel(int levelId);
    static void openLevelMap();
    static void rebootToWelcome();
    void setButtonsEnabled(bool enabled);
    eng::Node* yesBtn = nullptr;
    eng::Node* noBtn = nullptr;
    bool answered = false;
};
