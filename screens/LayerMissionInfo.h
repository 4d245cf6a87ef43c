// Least form: only what the battle needs of the mission briefing (the in-battle child, its level and go);
// the briefing's board, loadout and pickers come with the screens work.
#pragma once

#include "engine/scene/Layer.h"

class Level;

class LayerMissionInfo : public eng::Layer {
public:
    static LayerMissionInfo* create();
    ~LayerMissionInfo() override;
    bool init() override;

    // Adds the briefing to the running scene at z-order 3 under "LayerMissionInfo".
    void addToCurrentScene();
    // True when the node has a child named "LayerMissionInfo".
    static bool have(eng::Node* parent);
    // Stores the level (owned only outside a battle).
    void loadInfo(Level* level);
    // Go: inside a battle, removes the briefing and starts play on the battle layer.
    void goBtnCallBack();
    // Removes the briefing from its parent with clean-up.
    void removeThis();

    bool inBattle = false;
    Level* level = nullptr;

protected:
    LayerMissionInfo() = default;
};
