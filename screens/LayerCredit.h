// The credits panel: a static board whose back button clicks and closes it. Nothing in the game opens it; the
// level map's back key closes it.
#pragma once

#include "screens/HubPanel.h"

class LayerCredit : public HubPanel {
public:
    static constexpr OverlayPlace kPlace{"LayerCredit", 3, false};

    static LayerCredit* create();
    // True when the running scene has a child "LayerCredit".
    static bool have();

protected:
    LayerCredit() : HubPanel("cos/layer_credit.csb", kPlace, true) {}
};
