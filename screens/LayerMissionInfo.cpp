// Least form: only what the battle needs of the mission briefing.
#include "screens/LayerMissionInfo.h"

#include <new>
#include <string>

#include "battle/LayerGamePlay.h"
#include "battle/Level.h"
#include "core/Factory.h"
#include "core/SaveLoadData.h"
#include "engine/platform/Director.h"
#include "engine/scene/Creation.h"
#include "engine/scene/Scene.h"

LayerMissionInfo* LayerMissionInfo::create() {
    return eng::finishCreation(new (std::nothrow) LayerMissionInfo(),
                               [](LayerMissionInfo* layer) { return layer->init(); });
}

LayerMissionInfo::~LayerMissionInfo() {
    if (!inBattle && level) level->release();
}

bool LayerMissionInfo::init() {
    return Layer::init();
}

void LayerMissionInfo::addToCurrentScene() {
    if (eng::Scene* scene = eng::Director::getInstance()->getRunningScene()) {
        scene->addChild(this, 3, "LayerMissionInfo");
    }
}

bool LayerMissionInfo::have(eng::Node* parent) {
    // Asked every frame by the battle: one name, built once.
    static const std::string kName = "LayerMissionInfo";
    return parent && parent->getChildByName(kName) != nullptr;
}

void LayerMissionInfo::loadInfo(Level* newLevel) {
    level = newLevel;
}

void LayerMissionInfo::goBtnCallBack() {
    auto* battle = dynamic_cast<LayerGamePlay*>(getParent());
    if (!inBattle || !battle) return;
    Factory::getInstance()->init();
    SaveLoadData::saveAll();
    retain();
    removeFromParent();
    battle->start();
    release();
}

void LayerMissionInfo::removeThis() {
    removeFromParentAndCleanup(true);
}
