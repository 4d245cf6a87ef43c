// The not-enough-funds offer: the first coin (or money) pack of the pack table that covers the shortfall,
// with its amount, note, picture and price. Its buy button only reads the pack; its close button plays the
// "out" clip and removes the pop-up after the clip's length.
//
// Use: create() (or allocate, init, autorelease), addToCurrentScene(), then loadCoin(need) or
// loadMoney(need).
#pragma once

#include "core/Overlay.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace eng {
class Timeline;
namespace ui {
class Button;
class ImageView;
class Text;
}  // namespace ui
}  // namespace eng

class DataCoinDefault;

class LayerNotEnoughCoin : public Overlay<eng::Node> {
public:
    static constexpr OverlayPlace kPlace{"LayerNotEnoughCoin", 10, false};

    static LayerNotEnoughCoin* create();
    ~LayerNotEnoughCoin() override;
    // "cos/layer_not_enough_coin.csb" from the node cache at the visible centre; the widgets under "Board".
    bool init() override;
    // Plays "in".
    void onEnter() override;

    // Adds the pop-up to the running scene at z-order 10 under "LayerNotEnoughCoin".
    void addToCurrentScene();
    // The coin pack (type "coin") for a shortfall of need coins.
    void loadCoin(int need);
    // The money pack (any other type) for a shortfall of need money.
    void loadMoney(int need);
    // The pack shown: the first of the kind whose amount is at least need, else the last of the kind;
    // none when the table holds none of the kind.
    static DataCoinDefault* choosePack(bool coinKind, int need);

    // Reads the pack; nothing else happens.
    void buyBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    // Plays "out", then removes the pop-up.
    void closeBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    // Plays "out" once and removes the pop-up after its length.
    void out();
    // Plays "in" once.
    void in();

    eng::Timeline* timeline = nullptr;  // the designer node's (its user object)
    eng::ui::Text* coinLabel = nullptr;
    eng::ui::Text* noteLabel = nullptr;
    eng::ui::ImageView* coinImage = nullptr;
    eng::ui::Button* buyButton = nullptr;
    DataCoinDefault* shownPack = nullptr;  // belongs to the table

protected:
    LayerNotEnoughCoin() : Overlay(kPlace) {}

private:
    void showPack(DataCoinDefault* pack);
};
