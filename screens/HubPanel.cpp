// A static panel of the hub.
#include "screens/HubPanel.h"

#include "core/OverlayKit.h"
#include "engine/designer/DesignerLoader.h"

// Wires up a fixed panel whose back button closes it when the touch ends. The button is looked up
// under the layout's "Board"; without a layout a null parent is handed on and init still succeeds.
bool HubPanel::init() {
    if (!Layer::init()) return false;
    eng::Node* layout = showLayout(eng::DesignerLoader::createNode(file));
    OverlayKit::attach(layout ? layout->getChildByName("Board") : nullptr, "backBtn", this,
                       &HubPanel::backBtnCallBack);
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
