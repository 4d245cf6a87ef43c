// Least form: the spin screen (its machine and prizes come with the shop work); here it only opens and closes
// as an overlay.
#pragma once

#include "engine/scene/Layer.h"

class LayerSpin : public eng::Layer {
public:
    static LayerSpin* create();
    // Adds it to the running scene at z-order 2 under "LayerSpin".
    void addToCurrentScene();
    // Removes it from its parent with clean-up.
    void removeThis();
    // True when the running scene has a child "LayerSpin".
    static bool have();

protected:
    LayerSpin() = default;
};
