// The overlay that closes a lost battle.
#include "battle/LayerGameOver.h"

#include "engine/scene/Creation.h"

LayerGameOver* LayerGameOver::create() {
    return eng::finishCreation(new (std::nothrow) LayerGameOver());
}
bool LayerGameOver::init() {
    return Node::init();
}
void LayerGameOver::onEnter() {
    Node::onEnter();
}
bool LayerGameOver::have() {
    return false;
}
void LayerGameOver::addToCurrentScene() {}
void LayerGameOver::setupUI(Hud*, Player*) {}
void LayerGameOver::loadMission(Level*) {}
void LayerGameOver::loadRecommend(Level*) {}
void LayerGameOver::infoMission_GO(eng::Node*, const std::string&, int, const std::string&) {}
void LayerGameOver::replayBtnCallBack(eng::Ref*, eng::ui::TouchEventType) {}
void LayerGameOver::menuBtnCallBack(eng::Ref*, eng::ui::TouchEventType) {}
