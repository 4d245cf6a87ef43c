// Least form: the spin screen (its machine and prizes come with the shop work); here it only opens and closes
// as an overlay.
#include "screens/LayerSpin.h"

#include <new>

#include "battle/OverlayKit.h"
#include "engine/scene/Creation.h"

LayerSpin* LayerSpin::create() {
    return eng::finishCreation(new (std::nothrow) LayerSpin());
}

void LayerSpin::addToCurrentScene() {
    OverlayKit::addToScene(this, 2, "LayerSpin");
}

void LayerSpin::removeThis() {
    removeFromParentAndCleanup(true);
}

bool LayerSpin::have() {
    return OverlayKit::sceneChild("LayerSpin") != nullptr;
}
