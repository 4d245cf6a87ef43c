// Least form: the shop (its frame, tabs and rows come with the shop work); here it only opens and closes as
// an overlay.
#include "screens/LayerShop.h"

#include <new>

#include "battle/OverlayKit.h"
#include "engine/scene/Creation.h"

LayerShop* LayerShop::create() {
    return eng::finishCreation(new (std::nothrow) LayerShop());
}

void LayerShop::addToCurrentScene() {
    OverlayKit::addToScene(this, 2, "LayerShop");
}

void LayerShop::removeThis() {
    removeFromParentAndCleanup(true);
}

bool LayerShop::have() {
    return OverlayKit::sceneChild("LayerShop") != nullptr;
}

void LayerShop::loadBuyCoin() {}
