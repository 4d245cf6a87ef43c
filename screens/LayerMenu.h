// The main menu screen (here only what the boot needs: it shows its designer node and saves the progress).
#pragma once

#include "engine/scene/Layer.h"

class LayerMenu : public eng::Layer {
public:
    static LayerMenu* create();
    bool init() override;
    // Alone in a new scene at z-order 1, shown with a 0.4 s fade.
    void replaceScene();

protected:
    LayerMenu() = default;
};
