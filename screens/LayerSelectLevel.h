// Least form: only what the battle's end screens and the pop-ups need of the level map (its scene, its save
// and its two balance labels); the map of cities, levels and paths comes with the screens work.
#pragma once

#include "engine/scene/Layer.h"

namespace eng {
namespace ui {
class Text;
}
}  // namespace eng

class LayerSelectLevel : public eng::Layer {
public:
    static LayerSelectLevel* create();
    // Writes the whole saved progress and shows the level map's designer node.
    bool init() override;
    // Alone in a new scene at z-order 1 under the name "LayerSelectLevel", shown with a 0.4 s fade.
    void replaceScene();
    // True when the running scene has a child "LayerSelectLevel".
    static bool have();

    // Write "%d" of the new balance into the coin or money label.
    void setCoinText(int coins);
    void setMoneyText(int money);

    eng::ui::Text* coinLabel = nullptr;
    eng::ui::Text* moneyLabel = nullptr;

protected:
    LayerSelectLevel() = default;
};
