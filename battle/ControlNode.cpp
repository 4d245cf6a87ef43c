// The on-screen controls of a battle.
#include "battle/ControlNode.h"

#include <new>

#include "engine/scene/Creation.h"

ControlNode* ControlNode::create() {
    return eng::finishCreation(new (std::nothrow) ControlNode(),
                               [](ControlNode* node) { return node->init(); });
}

ControlNode::~ControlNode() = default;

bool ControlNode::init() {
    if (!Node::init()) return false;
    enabled = false;
    heldDirection = CONTROL_HELD_NONE;
    return true;
}

bool ControlNode::move(const eng::Vec2&) {
    return false;
}
void ControlNode::loadBoots() {}
void ControlNode::setIconWeapon(const std::string&) {}
bool ControlNode::onTouchBegan(eng::Touch*, eng::Event*) {
    return false;
}
void ControlNode::onTouchMoved(eng::Touch*, eng::Event*) {}
void ControlNode::onTouchEnded(eng::Touch*, eng::Event*) {}
void ControlNode::beatBtnCallBack(eng::Ref*, eng::ui::Widget::TouchEventType) {}
void ControlNode::fireBtnCallBack(eng::Ref*, eng::ui::Widget::TouchEventType) {}
void ControlNode::changeGunBtnCallBack(eng::Ref*, eng::ui::Widget::TouchEventType) {}
void ControlNode::changeMeleeBtnCallBack(eng::Ref*, eng::ui::Widget::TouchEventType) {}
void ControlNode::itemBtnCallBack(eng::Ref*, eng::ui::Widget::TouchEventType) {}
void ControlNode::leftBtnCallBack(eng::Ref*, eng::ui::Widget::TouchEventType) {}
void ControlNode::rightBtnCallBack(eng::Ref*, eng::ui::Widget::TouchEventType) {}
bool ControlNode::fire(const eng::Vec2&) {
    return false;
}
void ControlNode::tutControllerMoveEvent(eng::EventCustom*) {}
void ControlNode::tutControllerShootEvent(eng::EventCustom*) {}
bool ControlNode::conversationHolds() const {
    return false;
}
bool ControlNode::overlayOpen() const {
    return false;
}
bool ControlNode::attackRefused() const {
    return true;
}
bool ControlNode::battleDecided() const {
    return false;
}
void ControlNode::walk(int) {}
void ControlNode::showHand(eng::Node*, const char*) {}
void ControlNode::refreshBoostButton(eng::ui::Button*, int) {}
