// Least form: only what the battle's end screens and the pop-ups need of the level map (its scene, its save
// and its two balance labels); the map of cities, levels and paths comes with the screens work.
#include "screens/LayerSelectLevel.h"

#include <string>

#include "core/Factory.h"
#include "core/SaveLoadData.h"
#include "core/VisibleRect.h"
#include "engine/platform/Director.h"
#include "engine/scene/Creation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Text.h"

namespace {
const float kFadeSeconds = 0.4f;

eng::ui::Text* findText(eng::Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->getName() == name) return dynamic_cast<eng::ui::Text*>(node);
    for (eng::Node* child : node->getChildren()) {
        if (eng::ui::Text* found = findText(child, name)) return found;
    }
    return nullptr;
}
}  // namespace

LayerSelectLevel* LayerSelectLevel::create() {
    return eng::finishCreation(new (std::nothrow) LayerSelectLevel());
}

bool LayerSelectLevel::init() {
    if (!Layer::init()) return false;
    SaveLoadData::saveAll();
    if (eng::Node* hud = Factory::getInstance()->getNode("cos/hud_select_level.csb")) {
        hud->removeFromParentAndCleanup(false);
        hud->setPosition(VisibleRect::center());
        addChild(hud, 1);
        coinLabel = findText(hud, "coinLb");
        moneyLabel = findText(hud, "moneyLb");
    }
    setCoinText(SaveLoadData::loadTotalCoin(0));
    setMoneyText(SaveLoadData::loadTotalMoney(0));
    return true;
}

void LayerSelectLevel::replaceScene() {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(this, 1, "LayerSelectLevel");
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(kFadeSeconds, scene));
}

bool LayerSelectLevel::have() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    return scene && scene->getChildByName("LayerSelectLevel");
}

void LayerSelectLevel::setCoinText(int coins) {
    if (coinLabel) coinLabel->setString(std::to_string(coins));
}

void LayerSelectLevel::setMoneyText(int money) {
    if (moneyLabel) moneyLabel->setString(std::to_string(money));
}
