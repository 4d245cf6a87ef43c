// The credits panel: a static board with a back button that clicks and closes it. Nothing in the game opens
// it.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

class LayerCredit : public eng::Layer {
public:
    static LayerCredit* create();
    // Builds "cos/layer_credit.csb" directly from the file and binds "Board/backBtn".
    bool init() override;
    // Adds it to the running scene at z-order 3 under "LayerCredit".
    void addToCurrentScene();
    // Removes it with clean-up.
    void removeThis();
    static bool have();
    void backBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);

protected:
    LayerCredit() = default;
};
