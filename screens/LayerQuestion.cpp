// The confirmation dialog.
#include "screens/LayerQuestion.h"

#include "engine/scene/Creation.h"

LayerQuestion* LayerQuestion::create() {
    return eng::finishCreation(new (std::nothrow) LayerQuestion());
}
LayerQuestion::~LayerQuestion() = default;
bool LayerQuestion::init() {
    return Node::init();
}
void LayerQuestion::onEnter() {
    Node::onEnter();
}
bool LayerQuestion::have() {
    return false;
}
LayerQuestion* LayerQuestion::current() {
    return nullptr;
}
void LayerQuestion::addToCurrentScene() {}
void LayerQuestion::setType(int t) {
    type = t;
}
void LayerQuestion::in() {}
float LayerQuestion::out() {
    return 0;
}
void LayerQuestion::okBtnCallBack(eng::Ref*, eng::ui::TouchEventType) {}
void LayerQuestion::cancleBtnCallBack(eng::Ref*, eng::ui::TouchEventType) {}
void LayerQuestion::stopBattle() {}
void LayerQuestion::restartLevel(int) {}
void LayerQuestion::openLevelMap() {}
void LayerQuestion::rebootToWelcome() {}
void LayerQuestion::setButtonsEnabled(bool) {}
