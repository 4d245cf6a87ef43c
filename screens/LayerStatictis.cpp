// The statistics pop-up.
#include "screens/LayerStatictis.h"

#include <new>

#include "core/OverlayKit.h"
#include "core/SaveLoadData.h"
#include "core/TextConvert.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/scene/Creation.h"
#include "screens/HubOverlay.h"

// Builds a pop-up from a designer layout, binds three buttons on its "Board" node and writes five
// saved totals into the labels. The totals are read in init() alone, so an open pop-up keeps the
// numbers it was built with. Joining the scene, leaving it and the have() test go through the
// Overlay base, which was given kPlace by the constructor. The button handlers act on the end of a
// touch only.
LayerStatictis* LayerStatictis::create() {
    return eng::finishCreation(new (std::nothrow) LayerStatictis());
}

bool LayerStatictis::init() {
    if (!Layer::init()) return false;
    eng::Node* layout = showLayout(eng::DesignerLoader::createNode("cos/layer_statictis.csb"));
    eng::Node* board = layout ? layout->getChildByName("Board") : nullptr;
    // A missing layout or board still counts as success: the pop-up exists, but with no buttons
    // bound and no labels filled.
    if (!board) return true;
    OverlayKit::attach(board, "backBtn", this, &LayerStatictis::closeBtnCallBack);
    // The button below is hidden, so this one takes the middle: on a board 600 wide it goes to x =
    // 300.
    if (eng::Node* leaderboard = OverlayKit::attach(board, "lbBtn", this, &LayerStatictis::lbBtnCallBack))
        leaderboard->setPositionX(board->getContentSize().width / 2);
    if (eng::Node* goals = OverlayKit::attach(board, "achieBtn", this, &LayerStatictis::achieBtnCallBack))
        goals->setVisible(false);
    OverlayKit::setText(board, "lb_money", intToStr(SaveLoadData::loadTotalMoney(0)));
    OverlayKit::setText(board, "lb_coin", intToStr(SaveLoadData::loadTotalCoin(0)));
    OverlayKit::setText(board, "lb_mission", intToStr(SaveLoadData::loadTotalLevelComplete(0)));
    OverlayKit::setText(board, "lb_kill", intToStr(SaveLoadData::loadTotalEnemyKilled(0)));
    OverlayKit::setText(board, "lb_dead", intToStr(SaveLoadData::loadTotalPlayerDead(0)));
    return true;
}

void LayerStatictis::onEnter() {
    // The base class enters first. The banner belongs here and not in init(), because a pop-up
    // that is built but never added must not show it.
    Layer::onEnter();
    showBanner();
}

void LayerStatictis::addToCurrentScene() {
    joinScene();
}

void LayerStatictis::removeThis() {
    leaveNow();
}

bool LayerStatictis::have() {
    return inScene(kPlace.name);
}

void LayerStatictis::closeBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    // The listener also reports the other touch phases; without this test one tap would run the
    // handler several times.
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    // Leaving comes last, since removal can release this object and no member may be used
    // afterwards.
    removeThis();
}

void LayerStatictis::lbBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    HubOverlay::showLeaderboard();
}

void LayerStatictis::achieBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
}
