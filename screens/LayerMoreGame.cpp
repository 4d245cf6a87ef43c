// The more-games panel.
#include "screens/LayerMoreGame.h"

#include <new>

#include "engine/scene/Creation.h"

// Builds the panel through finishCreation and finds an open one by its scene name.
LayerMoreGame* LayerMoreGame::create() {
    return eng::finishCreation(new (std::nothrow) LayerMoreGame());
}

bool LayerMoreGame::have() {
    return inScene(kPlace.name);
}
