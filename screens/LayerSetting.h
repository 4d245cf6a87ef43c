// The settings pop-up: the sound and music switches, the data reset, the leaderboard and close.
#pragma once

#include "core/Overlay.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

// Use: create(); addToCurrentScene(). Only its close button writes the save file; the back key's
// removeThis does not.
// It shows the banner ad while open: at z-order 2 under "LayerSetting".
class LayerSetting : public Overlay<eng::Layer> {
public:
    static constexpr OverlayPlace kPlace{"LayerSetting", 2, true};

    static LayerSetting* create();
    // Takes "cos/layer_setting.csb" from the node cache, binds its buttons and shows each switch's "x"
    // while that switch is off.
    bool init() override;
    // Shows the banner ad.
    void onEnter() override;
    // Adds it to the running scene at z-order 2 under "LayerSetting".
    void addToCurrentScene();
    // Hides the banner ad and removes it with clean-up.
    void removeThis();
    static bool have();

    // The click (before the switch changes), then the switch, then its "x".
    void soundBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void musicBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    // Writes the save file and closes.
    void closeBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    // Asks "Do you want to reset ?" (the confirmation dialog of type 3, which resets and reboots).
    void resetBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void leaderBoardBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);

protected:
    LayerSetting() : Overlay(kPlace) {}

private:
    void showMarks();
    eng::Node* soundMark = nullptr;
    eng::Node* musicMark = nullptr;
};
