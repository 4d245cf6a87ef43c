// The more-games panel.
#include "screens/LayerMoreGame.h"

#include <new>

#include "core/OverlayKit.h"
#include "engine/scene/Creation.h"

LayerMoreGame* LayerMoreGame::create() {
    return eng::finishCreation(new (std::nothrow) LayerMoreGame());
}

bool LayerMoreGame::have() {
    return OverlayKit::sceneChild("LayerMoreGame") != nullptr;
}
