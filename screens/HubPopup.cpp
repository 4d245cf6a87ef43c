// An overlay layer of the hub.
#include "screens/HubPopup.h"

#include "core/OverlayKit.h"
#include "screens/HubOverlay.h"

// Ties the banner ad to the pop-up's stay: entering the scene shows it and removeThis hides it, so
// a pop-up with a banner should be closed through removeThis.
void HubPopup::onEnter() {
    Layer::onEnter();
    if (showsBanner) HubOverlay::banner(true);
}

void HubPopup::addToCurrentScene() {
    OverlayKit::addToScene(this, popupZOrder, popupName);
}

void HubPopup::removeThis() {
    if (showsBanner) HubOverlay::banner(false);
    removeFromParentAndCleanup(true);
}

eng::Node* HubPopup::showBoard(eng::Node* layout) {
    HubOverlay::showCentred(this, layout);
    return layout ? layout->getChildByName("Board") : nullptr;
}
