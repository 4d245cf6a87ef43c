// The boost picker: the boost items of the boots table (the bullet packs excepted) with their price and the
// number owned; sells them for coins and puts an owned item into the briefing's boost slot `indexBoots`.
//
// Use: create() (or allocate, init, autorelease), addToCurrentScene(), loadData(current item or none).
#pragma once

#include "core/Overlay.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace eng {
namespace ui {
class ListView;
class Text;
}  // namespace ui
}  // namespace eng

class DataBoots;

class LayerSelectBoost : public Overlay<eng::Node> {
public:
    static constexpr OverlayPlace kPlace{"LayerSelectBoost", 4, false};

    static LayerSelectBoost* create();
    ~LayerSelectBoost() override;
    // "layer_select_boost.csb" built at the visible centre, laid out for the screen ratio.
    bool init() override;
    void onEnter() override;

    // Adds the picker to the running scene at z-order 4 under "LayerSelectBoost".
    void addToCurrentScene();
    // One row per boost item of the boots table; the current one checked.
    void loadData(DataBoots* current);
    // Hands the chosen item (when one was chosen) to the briefing, then removes the picker.
    void removeThis();
    // True when the running scene has a child "LayerSelectBoost".
    static bool have();

    void closeCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void buyCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void selectCallBack(eng::Ref* sender, eng::ui::TouchEventType type);

    eng::ui::ListView* boostList = nullptr;
    eng::ui::Text* coinLabel = nullptr;
    eng::ui::Text* moneyLabel = nullptr;
    DataBoots* selectedBoost = nullptr;  // belongs to the table

protected:
    LayerSelectBoost() : Overlay(kPlace) {}
};
