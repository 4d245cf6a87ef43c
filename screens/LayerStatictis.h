// The statistics pop-up: money, coins, completed levels, zombies killed and hero deaths, and the
// leaderboard button.
#pragma once

#include "engine/ui/Widget.h"
#include "screens/HubPopup.h"

// Use: create(); addToCurrentScene(). The labels are read once, when it is built.
// It shows the banner ad while open: at z-order 2 under "LayerStatictis".
class LayerStatictis : public HubPopup {
public:
    static LayerStatictis* create();
    // Builds "cos/layer_statictis.csb" (directly from the file), binds its buttons and fills the labels.
    bool init() override;
    static bool have();

    void closeBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    // Submits the total score, then shows the leaderboards.
    void lbBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    // Hidden by design; the click only.
    void achieBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);

protected:
    LayerStatictis() : HubPopup("LayerStatictis", 2, true) {}
};
