// The more-games panel: a static board with a back button that closes it without a sound. Nothing in the game
// opens it.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

class LayerMoreGame : public eng::Layer {
public:
    static LayerMoreGame* create();
    // Builds "cos/layer_more_game.csb" directly from the file and binds "Board/backBtn".
    bool init() override;
    // Adds it to the running scene at z-order 2 under "LayerMoreGame".
    void addToCurrentScene();
    // Removes it with clean-up.
    void removeThis();
    static bool have();
    void backBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);

protected:
    LayerMoreGame() = default;
};
