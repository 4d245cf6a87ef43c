// The statistics pop-up: money, coins, completed levels, zombies killed and hero deaths, and the
// leaderboard button.
#pragma once

#include "core/Overlay.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

// Use: create(); addToCurrentScene(). The labels are read once, when it is built.
// It shows the banner ad while open: at z-order 2 under "LayerStatictis".
class LayerStatictis : public Overlay<eng::Layer> {
public:
    static constexpr OverlayPlace kPlace{"LayerStatictis", 2, true};

    static LayerStatictis* create();
    // Builds "cos/layer_statictis.csb" (directly from the file), binds its buttons and fills the labels.
    bool init() override;
    // Shows the banner ad.
    void onEnter() override;
    // Adds it to the running scene at z-order 2 under "LayerStatictis".
    void addToCurrentScene();
    // Hides the banner ad and removes it with clean-up.
    void removeThis();
    static bool have();

    void closeBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    // Submits the total score, then shows the leaderboards.
    void lbBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    // Hidden by design; the click only.
    void achieBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);

protected:
    LayerStatictis() : Overlay(kPlace) {}
};
