// The more-games panel.
#include "screens/LayerMoreGame.h"

#include <new>

#include "battle/OverlayKit.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/scene/Creation.h"
#include "screens/HubOverlay.h"

LayerMoreGame* LayerMoreGame::create() {
    return eng::finishCreation(new (std::nothrow) LayerMoreGame());
}

bool LayerMoreGame::init() {
    if (!Layer::init()) return false;
    eng::Node* layout =
        HubOverlay::showCentred(this, eng::DesignerLoader::createNode("cos/layer_more_game.csb"));
    eng::Node* board = layout ? layout->getChildByName("Board") : nullptr;
    HubOverlay::bind(board, "backBtn",
                     [this](eng::Ref* s, eng::ui::TouchEventType t) { backBtnCallBack(s, t); });
    return true;
}

void LayerMoreGame::addToCurrentScene() {
    OverlayKit::addToScene(this, 2, "LayerMoreGame");
}

void LayerMoreGame::removeThis() {
    removeFromParentAndCleanup(true);
}

bool LayerMoreGame::have() {
    return OverlayKit::sceneChild("LayerMoreGame") != nullptr;
}

void LayerMoreGame::backBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;

    removeThis();
}
