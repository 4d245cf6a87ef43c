// Least form: the boost picker (its list and purchases come with the loadout work); here it only opens and
// closes as an overlay.
#include "screens/LayerSelectBoost.h"

#include <new>

#include "battle/OverlayKit.h"
#include "engine/scene/Creation.h"

LayerSelectBoost* LayerSelectBoost::create() {
    return eng::finishCreation(new (std::nothrow) LayerSelectBoost());
}

void LayerSelectBoost::addToCurrentScene() {
    OverlayKit::addToScene(this, 5, "LayerSelectBoost");
}

void LayerSelectBoost::removeThis() {
    removeFromParentAndCleanup(true);
}

bool LayerSelectBoost::have() {
    return OverlayKit::sceneChild("LayerSelectBoost") != nullptr;
}
