// The credits panel.
#include "screens/LayerCredit.h"

#include <new>

#include "engine/scene/Creation.h"

// Creates the credits panel and looks it up by name in the running scene.
LayerCredit* LayerCredit::create() {
    return eng::finishCreation(new (std::nothrow) LayerCredit());
}

bool LayerCredit::have() {
    return inScene(kPlace.name);
}
