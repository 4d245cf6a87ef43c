// The pause overlay of a battle.
#include "battle/LayerPause.h"

#include "engine/scene/Creation.h"

LayerPause* LayerPause::create() {
    return eng::finishCreation(new (std::nothrow) LayerPause());
}
LayerPause::~LayerPause() = default;
bool LayerPause::init() {
    return Layer::init();
}
void LayerPause::onEnter() {
    Layer::onEnter();
}
bool LayerPause::have() {
    return false;
}
LayerPause* LayerPause::current() {
    return nullptr;
}
void LayerPause::addToCurrentScene() {}
void LayerPause::loadMission(Level*) {}
void LayerPause::loadTodayTask() {}
void LayerPause::loadAchievement() {}
void LayerPause::infoMission_Pause(eng::Node*, const std::string&, int, const std::string&) {}
float LayerPause::in() {
    return 0;
}
float LayerPause::out() {
    return 0;
}
void LayerPause::removeThis() {}
void LayerPause::continueBtnCallBack(eng::Ref*, eng::ui::TouchEventType) {}
void LayerPause::replayBtnCallBack(eng::Ref*, eng::ui::TouchEventType) {}
void LayerPause::menuBtnCallBack(eng::Ref*, eng::ui::TouchEventType) {}
float LayerPause::playClip(const std::string&) {
    return 0;
}
void LayerPause::openQuestion(int) {}
