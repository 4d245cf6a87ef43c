// The bullet packs pop-up, opened from the briefing's bullet picture: the packs of the boots table whose
// key is "bullet", one per row "item%d" of "Board/bulletBoard", bought for coins. Closing it writes the
// bullet stock into the briefing's bullet label.
//
// Use: create() (or allocate, init, autorelease), then addToCurrentScene().
#pragma once

#include "core/Overlay.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace eng {
class Timeline;
namespace ui {
class Text;
}
}  // namespace eng

class LayerBuyBullet : public Overlay<eng::Node> {
public:
    static constexpr OverlayPlace kPlace{"LayerBuyBullet", 10, false};

    static LayerBuyBullet* create();
    ~LayerBuyBullet() override;
    // "cos/layer_buy_bullet.csb" from the node cache at the visible centre; the rows, the balances.
    bool init() override;
    // Plays "in".
    void onEnter() override;

    // Adds the pop-up to the running scene at z-order 10 under "LayerBuyBullet".
    void addToCurrentScene();

    // Buys the row's pack when the coins cover it, else opens the offer for the shortfall.
    void buyBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    // Writes the stock into the briefing's bullet label (when there is a briefing), then out().
    void closeBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    // Plays "out" once and removes the pop-up after its length.
    void out();
    // Plays "in" once.
    void in();

    eng::Timeline* timeline = nullptr;  // the designer node's (its user object)
    eng::ui::Text* coinLabel = nullptr;
    eng::ui::Text* bulletLabel = nullptr;

protected:
    LayerBuyBullet() : Overlay(kPlace) {}
};
