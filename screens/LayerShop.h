// Least form: the shop (its frame, tabs and rows come with the shop work); here it only opens and closes as
// an overlay.
#pragma once

#include "engine/scene/Layer.h"

class LayerShop : public eng::Layer {
public:
    static LayerShop* create();
    // Adds it to the running scene at z-order 2 under "LayerShop".
    void addToCurrentScene();
    // Removes it from its parent with clean-up.
    void removeThis();
    // True when the running scene has a child "LayerShop".
    static bool have();
    // Opens the coin tab (the least form has none).
    void loadBuyCoin();

protected:
    LayerShop() = default;
};
