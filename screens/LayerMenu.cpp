// The main menu screen (here only what the boot needs: it shows its designer node and saves the progress).
#include "screens/LayerMenu.h"

#include "core/Factory.h"
#include "core/SaveLoadData.h"
#include "core/VisibleRect.h"
#include "engine/platform/Director.h"
#include "engine/scene/Creation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

namespace {
const float kFadeSeconds = 0.4f;
}

LayerMenu* LayerMenu::create() {
    return eng::finishCreation(new (std::nothrow) LayerMenu(),
                               [](LayerMenu* layer) { return layer->init(); });
}

bool LayerMenu::init() {
    if (!Layer::init()) return false;
    // The first save of a run: it writes the first-run defaults the boot seeded.
    SaveLoadData::saveAll();
    if (eng::Node* menu = Factory::getInstance()->getNode("cos/layer_menu.csb")) {
        menu->removeFromParentAndCleanup(false);
        menu->setPosition(VisibleRect::center());
        addChild(menu, 1);
    }
    return true;
}

void LayerMenu::replaceScene() {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(this, 1);
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(kFadeSeconds, scene));
}
