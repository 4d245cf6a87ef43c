// The credits panel
#include "screens/LayerCredit.h"

#include <new>

#include "battle/OverlayKit.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/scene/Creation.h"
#include "screens/HubOverlay.h"

LayerCredit* LayerCredit::create() {
    return eng::finishCreation(new (std::nothrow) LayerCredit());
}

bool LayerCredit::init() {
    if (!Layer::init()) return false;
    eng::Node* layout =
        HubOverlay::showCentred(this, eng::DesignerLoader::createNode("cos/layer_credit.csb"));
    eng::Node* board = layout ? layout->getChildByName("Board") : nullptr;
    HubOverlay::bind(board, "backBtn",
                     [this](eng::Ref* s, eng::ui::TouchEventType t) { backBtnCallBack(s, t); });
    return true;
}

void LayerCredit::addToCurrentScene() {
    OverlayKit::addToScene(this, 3, "LayerCredit");
}

void LayerCredit::removeThis() {
    removeFromParentAndCleanup(true);
}

bool LayerCredit::have() {
    return OverlayKit::sceneChild("LayerCredit") != nullptr;
}

void LayerCredit::backBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    removeThis();
}
