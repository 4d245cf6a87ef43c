// The gifts pop-up: a grid of five columns of the collected items the player owns, in ascending key order.
#pragma once

#include "core/Overlay.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace eng {
class Timeline;
namespace ui {
class ScrollView;
}
}  // namespace eng

// Use: create(); addToCurrentScene().
class LayerGift : public Overlay<eng::Node> {
public:
    static constexpr OverlayPlace kPlace{"LayerGift", 2, true};

    static LayerGift* create();
    // Takes "cos/layer_gift.csb" from the node cache, binds its close button and fills the grid.
    bool init() override;
    // Plays "in" and shows the banner ad.
    void onEnter() override;

    // Adds it to the running scene at z-order 2 under "LayerGift".
    void addToCurrentScene();
    // Hides the banner ad and removes it with clean-up.
    void removeThis();
    static bool have();

    // Cells of s = view width / 5 in an inner container of 5 s by s (number of gifts / 5 + 1): one clone
    // of the template "item" per owned gift, with its image and "%d" count; the template goes.
    void loadData(eng::ui::ScrollView* scrollView);
    void closeBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);

    eng::Timeline* giftTimeline = nullptr;

protected:
    LayerGift() : Overlay(kPlace) {}
};
