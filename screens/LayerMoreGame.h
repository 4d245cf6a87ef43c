// The more-games panel: a static board whose back button closes it without a sound. Nothing in the game opens
// it.
#pragma once

#include "screens/HubPanel.h"

class LayerMoreGame : public HubPanel {
public:
    static constexpr OverlayPlace kPlace{"LayerMoreGame", 2, false};

    static LayerMoreGame* create();
    // True when the running scene has a child "LayerMoreGame".
    static bool have();

protected:
    LayerMoreGame() : HubPanel("cos/layer_more_game.csb", kPlace, false) {}
};
