// The not-enough-funds offer.
#include "screens/LayerNotEnoughCoin.h"

#include <new>

#include "core/DataCoinDefault.h"
#include "core/MyData.h"
#include "core/OverlayKit.h"
#include "core/TextConvert.h"
#include "engine/designer/Timeline.h"
#include "engine/scene/Creation.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "screens/LoadoutKit.h"

// Binds the widgets of a designer board once in init, then fills them when loadCoin or loadMoney
// picks a pack from the shared table. Both go through choosePack and showPack, which also hangs
// the pack on the buy button as its user object, where the buy handler reads it back. The timeline
// obtained in init plays the entrance from onEnter and the exit from the close button. The load
// calls must come after init, since they write only to widgets already bound.
LayerNotEnoughCoin* LayerNotEnoughCoin::create() {
    return eng::finishCreation(new (std::nothrow) LayerNotEnoughCoin());
}

LayerNotEnoughCoin::~LayerNotEnoughCoin() = default;

bool LayerNotEnoughCoin::init() {
    if (!Node::init()) return false;
    eng::Node* board = showBoard("cos/layer_not_enough_coin.csb", &timeline);
    // A missing board still counts as a successful init; the widget pointers then stay null, which
    // is why showPack tests each one.
    if (!board) return true;
    buyButton = dynamic_cast<eng::ui::Button*>(board->getChildByName("buyBtn"));
    coinImage = dynamic_cast<eng::ui::ImageView*>(board->getChildByName("coin"));
    coinLabel = dynamic_cast<eng::ui::Text*>(board->getChildByName("lbCoin"));
    noteLabel = dynamic_cast<eng::ui::Text*>(board->getChildByName("Text_9"));
    OverlayKit::attach(board, "buyBtn", this, &LayerNotEnoughCoin::buyBtnCallBack);
    OverlayKit::attach(board, "closeBtn", this, &LayerNotEnoughCoin::closeBtnCallBack);
    return true;
}

void LayerNotEnoughCoin::onEnter() {
    Node::onEnter();
    in();
}

void LayerNotEnoughCoin::addToCurrentScene() {
    joinScene();
}

DataCoinDefault* LayerNotEnoughCoin::choosePack(bool coinKind, int need) {
    DataCoinDefault* last = nullptr;
    for (DataCoinDefault* pack : MyData::getInstance()->coinDefaults) {
        if (!pack || (pack->type == "coin") != coinKind) continue;
        // Table order decides, not the closest fit: with packs of 500, 2000 and 1000, a need of
        // 800 returns the 2000 pack, and a need of 5000 falls through to the last one, 1000.
        if (pack->coin >= need) return pack;
        last = pack;
    }
    return last;
}

void LayerNotEnoughCoin::loadCoin(int need) {
    showPack(choosePack(true, need));
}

void LayerNotEnoughCoin::loadMoney(int need) {
    showPack(choosePack(false, need));
}

void LayerNotEnoughCoin::showPack(DataCoinDefault* pack) {
    if (!pack) return;  // none of the kind: the designer's texts stay
    shownPack = pack;
    if (coinLabel) coinLabel->setString(intToStr(pack->coin));
    if (noteLabel) noteLabel->setString(pack->note);
    if (coinImage) coinImage->loadTexture(pack->image, eng::ui::TextureResType::PLIST);
    if (buyButton) {
        LoadoutKit::setText(buyButton, "value", pack->usd);
        buyButton->setUserObject(pack);
    }
}

void LayerNotEnoughCoin::buyBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    // The pack is read; the pop-up offers no purchase of it.
    auto* button = dynamic_cast<eng::Node*>(sender);
    // A sender that is not a node leaves shownPack as it was, while a node without a pack as its
    // user object sets it to null.
    shownPack = button ? dynamic_cast<DataCoinDefault*>(button->getUserObject()) : shownPack;
}

void LayerNotEnoughCoin::closeBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    out();
}

void LayerNotEnoughCoin::out() {
    // A second press while the clip plays queues no second removal.
    leaveAfterOut(timeline);
}

void LayerNotEnoughCoin::in() {
    OverlayKit::playOnce(timeline, "in");
}
