// Least form: the boost picker (its list and purchases come with the loadout work); here it only opens and
// closes as an overlay.
#pragma once

#include "engine/scene/Node.h"

class LayerSelectBoost : public eng::Node {
public:
    static LayerSelectBoost* create();
    // Adds it to the running scene at z-order 5 under "LayerSelectBoost".
    void addToCurrentScene();
    // Removes it from its parent with clean-up.
    void removeThis();
    // True when the running scene has a child "LayerSelectBoost".
    static bool have();

protected:
    LayerSelectBoost() = default;
};
