// A static panel of the hub.
#include "screens/HubPanel.h"

#include "core/OverlayKit.h"
#include "engine/designer/DesignerLoader.h"
#include "screens/HubOverlay.h"

bool HubPanel::init() {
    if (!Layer::init()) return false;
    eng::Node* layout = showLayout(eng::DesignerLoader::createNode(file));
    HubOverlay::bind(layout ? layout->getChildByName("Board") : nullptr, "backBtn",
                     [this](eng::Ref* s, eng::ui::TouchEventType t) { backBtnCallBack(s, t); });
    return true;
}

void HubPanel::addToCurrentScene() {
    joinScene();
}

void HubPanel::removeThis() {
    leaveNow();
}

void HubPanel::backBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    if (clicks) OverlayKit::click();
    removeThis();
}
