// The bullet packs pop-up.
#include "screens/LayerBuyBullet.h"

#include <new>

#include "core/DataBoots.h"
#include "core/MyData.h"
#include "core/OverlayKit.h"
#include "core/SaveLoadData.h"
#include "core/TextConvert.h"
#include "engine/designer/Timeline.h"
#include "engine/scene/Creation.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "screens/LayerMissionInfo.h"
#include "screens/LoadoutKit.h"

// Sells bullet packs for coins. While building the rows, init hangs each pack's record on its buy
// button as the user object, and a released tap hands that button to LoadoutKit, which answers
// with the record to sell. The saved bullet count is the only stock: the label here is read again
// from it after a purchase, and the briefing's label is refreshed when the close button is tapped.
// The timeline found in init drives both the entrance and the exit.
LayerBuyBullet* LayerBuyBullet::create() {
    return eng::finishCreation(new (std::nothrow) LayerBuyBullet());
}

LayerBuyBullet::~LayerBuyBullet() = default;

bool LayerBuyBullet::init() {
    if (!Node::init()) return false;
    eng::Node* board = showBoard("cos/layer_buy_bullet.csb", &timeline);
    if (!board) return true;
    eng::Node* rows = board->getChildByName("bulletBoard");
    // Counts bullet packs, not table entries, so other goods between them leave no gap: a pack,
    // some other item and a second pack fill item1 and item2.
    int k = 1;
    for (DataBoots* pack : MyData::getInstance()->boots) {
        if (!pack || pack->key != "bullet") continue;
        eng::Node* row = rows ? rows->getChildByName("item" + intToStr(k)) : nullptr;
        // The layout sets the limit: packs beyond its last row are not shown.
        if (!row) break;
        OverlayKit::setText(row, "name", pack->name);
        OverlayKit::setText(row, "note", pack->note);
        OverlayKit::setText(row, "price", intToStr(pack->price));
        if (auto* image = dynamic_cast<eng::ui::Layout*>(row->getChildByName("image")))
            image->setBackGroundImage(pack->image, eng::ui::TextureResType::PLIST);
        if (eng::ui::Widget* buy = OverlayKit::attach(row, "buyBtn", this, &LayerBuyBullet::buyBtnCallBack))
            buy->setUserObject(pack);
        ++k;
    }
    coinLabel = dynamic_cast<eng::ui::Text*>(board->getChildByName("lbCoin"));
    bulletLabel = dynamic_cast<eng::ui::Text*>(board->getChildByName("lbBullet"));
    if (coinLabel) coinLabel->setString(intToStr(SaveLoadData::loadTotalCoin(0)));
    if (bulletLabel) bulletLabel->setString(intToStr(SaveLoadData::loadNumberBullet(0)));
    OverlayKit::attach(board, "closeBtn", this, &LayerBuyBullet::closeBtnCallBack);
    return true;
}

void LayerBuyBullet::onEnter() {
    Node::onEnter();
    in();
}

void LayerBuyBullet::addToCurrentScene() {
    joinScene();
}

void LayerBuyBullet::buyBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    DataBoots* pack = LoadoutKit::bootsForSale(sender);
    if (!pack) return;
    // A refused payment ends here, before the stock is touched. With 40 bullets saved and a pack
    // of 100, an accepted one saves 140.
    if (!LoadoutKit::pay(false, pack->price, coinLabel)) return;
    SaveLoadData::saveNumberBullet(SaveLoadData::loadNumberBullet(0) + pack->number);
    if (bulletLabel) bulletLabel->setString(intToStr(SaveLoadData::loadNumberBullet(0)));
    LoadoutKit::purchased();
}

void LayerBuyBullet::closeBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    if (LayerMissionInfo* briefing = LoadoutKit::findBriefing()) briefing->showBullets();
    out();
}

void LayerBuyBullet::out() {
    leaveAfterOut(timeline);
}

void LayerBuyBullet::in() {
    OverlayKit::playOnce(timeline, "in");
}
