// The story screen (here only what the boot needs: it shows the story of the current map version).
#pragma once

#include "engine/scene/Node.h"

class LayerStory : public eng::Node {
public:
    static LayerStory* create();
    bool init() override;
    // Alone in a new scene at z-order 1 under the name "LayerStory", shown at once.
    void replaceScene();

protected:
    LayerStory() = default;
};
