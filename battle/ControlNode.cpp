// The on-screen controls of a battle.
#include "battle/ControlNode.h"

#include <new>
#include <string>

#include "battle/House.h"
#include "battle/Hud.h"
#include "battle/MainGame.h"
#include "battle/NodeConversation.h"
#include "battle/Player.h"
#include "battle/Transport.h"
#include "battle/Weapon.h"
#include "core/DataBoots.h"
#include "core/DataWeaponUpgrade.h"
#include "core/Factory.h"
#include "core/Kit.h"
#include "core/MyData.h"
#include "core/SaveLoadData.h"
#include "core/Sound.h"
#include "core/VisibleRect.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/designer/Timeline.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Creation.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "screens/LayerAchievement.h"
#include "services/AnalyticsManager.h"

namespace {

const char* const kLayoutFile = "control_node.csb";
const char* const kHandFile = "cos/node_hand.csb";
const float kPressedScale = 1.1f;
const float kBoostSpacing = 105;
// A point outside both move areas: releases the move.
const eng::Vec2 kNowhere(-1100, -1100);

// A child of that name that is not a button counts as missing.
eng::ui::Button* buttonNamed(eng::Node* parent, const char* name) {
    return parent ? dynamic_cast<eng::ui::Button*>(parent->getChildByName(name)) : nullptr;
}

}  // namespace

ControlNode* ControlNode::create() {
    return eng::finishCreation(new (std::nothrow) ControlNode(),
                               [](ControlNode* node) { return node->init(); });
}

ControlNode::~ControlNode() = default;

// Binds the controls by their names in the layout. One that is missing stays null, so each use
// tests its pointer first. Play starts disabled: until enabled is set, move areas only note a held
// direction and attacks are refused.
bool ControlNode::init() {
    if (!Node::init()) return false;

    layoutNode = Factory::getInstance()->getNode(kLayoutFile);
    if (layoutNode) {
        // The node comes from the factory and may still hang under a parent; it has to be free
        // before it can be added here.
        layoutNode->removeFromParentAndCleanup(false);
        layoutNode->setPosition(VisibleRect::bottom());
        addChild(layoutNode, 1);
    }
    itemBtn = buttonNamed(layoutNode, "itemBtn");
    leftMove = layoutNode ? layoutNode->getChildByName("leftMove") : nullptr;
    rightMove = layoutNode ? layoutNode->getChildByName("rightMove") : nullptr;
    beatBtn = buttonNamed(layoutNode, "beatBtn");
    fireBtn = buttonNamed(layoutNode, "fireBtn");
    changeGunBtn = buttonNamed(layoutNode, "changeGunBtn");
    changeMeleeBtn = buttonNamed(layoutNode, "changeMeleeBtn");
    // This button is only the pattern that loadBoots clones. The gun button below stays hidden
    // until setIconWeapon gets a key with an upgrade record.
    if (itemBtn) itemBtn->setVisible(false);
    if (changeGunBtn) changeGunBtn->setVisible(false);
    using Type = eng::ui::Widget::TouchEventType;
    if (beatBtn) beatBtn->addTouchEventListener([this](eng::Ref* s, Type t) { beatBtnCallBack(s, t); });
    if (fireBtn) fireBtn->addTouchEventListener([this](eng::Ref* s, Type t) { fireBtnCallBack(s, t); });
    if (changeGunBtn) {
        changeGunBtn->addTouchEventListener([this](eng::Ref* s, Type t) { changeGunBtnCallBack(s, t); });
    }
    if (changeMeleeBtn) {
        changeMeleeBtn->addTouchEventListener([this](eng::Ref* s, Type t) { changeMeleeBtnCallBack(s, t); });
    }

    // 4:3 and 16:9 screens keep the layout's own places; the others place the controls by the edges.
    const float ratio = Kit::getRatio();
    // The screen edges are converted into the layout's space first, since the controls are its
    // children. With edges at -700 and 700 the move areas go to -620 and -420, the fire button to
    // 620, the beat button to 466, the gun button to 640 and the boost pattern to 540.
    if (layoutNode && ratio != 1.333f && ratio != 1.777f) {
        const float left = layoutNode->convertToNodeSpace(VisibleRect::left()).x;
        const float right = layoutNode->convertToNodeSpace(VisibleRect::right()).x;
        if (leftMove) leftMove->setPositionX(left + 80);
        if (rightMove) rightMove->setPositionX((leftMove ? leftMove->getPositionX() : left + 80) + 200);
        if (fireBtn) fireBtn->setPositionX(right - 80);
        if (beatBtn) beatBtn->setPositionX((fireBtn ? fireBtn->getPositionX() : right - 80) - 154);
        if (changeGunBtn) changeGunBtn->setPositionX(right - 60);
        if (itemBtn) itemBtn->setPositionX(right - 160);
    }

    enabled = false;
    heldDirection = CONTROL_HELD_NONE;

    eng::EventDispatcher* dispatcher = getEventDispatcher();
    if (dispatcher) {
        eng::EventListenerTouchOneByOne* touches = eng::EventListenerTouchOneByOne::create();
        // Swallowing applies only to touches that onTouchBegan claims by returning true; the
        // others go on to the listeners below.
        touches->setSwallowTouches(true);
        touches->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
        touches->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
        touches->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
        // A cancelled touch counts as a release; otherwise the hero would walk on with no finger
        // down.
        touches->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
        dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
        // Bound to this node, so that they go with it and never reach freed controls.
        dispatcher->addEventListenerWithSceneGraphPriority(
            eng::EventListenerCustom::create("tut_controller_move",
                                             [this](eng::EventCustom* e) { tutControllerMoveEvent(e); }),
            this);
        dispatcher->addEventListenerWithSceneGraphPriority(
            eng::EventListenerCustom::create("tut_controller_shoot",
                                             [this](eng::EventCustom* e) { tutControllerShootEvent(e); }),
            this);
    }
    return true;
}

// ---- refusals ------------------------------------------------------------------------------------------

bool ControlNode::conversationHolds() const {
    // Without a battle nothing holds the controls, but a battle that has no conversation node
    // holds them just like a visible conversation.
    if (!mainGame) return false;
    return !mainGame->conversation || mainGame->conversation->isVisible();
}

bool ControlNode::overlayOpen() const {
    return MainGame::overlayHolds(mainGame ? mainGame->getParent() : nullptr);
}

bool ControlNode::battleDecided() const {
    return mainGame && mainGame->ended;
}

// The player is tested first, so callers may use the pointer without a test of their own once this
// returns false. A hero inside a house or a car cannot attack.
bool ControlNode::attackRefused() const {
    if (!player || conversationHolds() || overlayOpen()) return true;
    if (player->jumping || player->finished || !enabled || battleDecided()) return true;
    return player->house != nullptr || player->car != nullptr;
}

// ---- touch listener ------------------------------------------------------------------------------------

bool ControlNode::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (conversationHolds() || overlayOpen() || battleDecided()) return false;
    if (player && player->jumping) return false;
    const eng::Vec2 p = touch->getLocation();
    if (!enabled) {
        // During the walk in, a finger on a move area is remembered and applied when play starts.
        return move(p);
    }
    if (move(p)) return true;
    // Only the lower three quarters of the screen count: at a visible height of 640 the touch must
    // lie below 480. A house is tried only when no transport took the touch. The result stays
    // false even after a jump, so the touch is not claimed and no move or release follows from it.
    if (mainGame && p.y < VisibleRect::getVisibleHeight() * 0.75f) {
        if (!mainGame->matchJumpInTransport(p)) mainGame->matchJumpInHouse(p);
    }
    return false;
}

void ControlNode::onTouchMoved(eng::Touch* touch, eng::Event*) {
    // Sliding from one area to the other turns the hero without lifting the finger, and sliding
    // off both has the effect of a release.
    move(touch->getLocation());
}

void ControlNode::onTouchEnded(eng::Touch*, eng::Event*) {
    move(kNowhere);
}

// Returns true while the point lies in a move area; any other point is a release. The point is
// converted into the space of the areas' parent, because their bounding boxes are measured there.
// A pressed area is tested at its enlarged size, so one 200 wide reacts over 220 until it is let
// go.
bool ControlNode::move(const eng::Vec2& point) {
    if (player && (player->jumping || player->finished)) return false;
    if (!leftMove || !rightMove || !leftMove->getParent()) return false;
    const eng::Vec2 local = leftMove->getParent()->convertToNodeSpace(point);
    if (leftMove->getBoundingBox().containsPoint(local)) {
        leftMove->setScale(kPressedScale);
        rightMove->setScale(1);
        walk(CONTROL_HELD_LEFT);
        return true;
    }
    if (rightMove->getBoundingBox().containsPoint(local)) {
        rightMove->setScale(kPressedScale);
        leftMove->setScale(1);
        walk(CONTROL_HELD_RIGHT);
        return true;
    }
    // A release goes to whoever is moving: the car is asked for speed 0, the hero on foot stops,
    // and before play starts the remembered direction is forgotten.
    if (player && player->car) {
        player->car->requestedSpeed = 0;
    } else if (enabled) {
        if (player) player->idel(false);
    } else {
        heldDirection = CONTROL_HELD_NONE;
    }
    leftMove->setScale(1);
    rightMove->setScale(1);
    return false;
}

void ControlNode::walk(int direction) {
    const bool left = direction == CONTROL_HELD_LEFT;
    if (!enabled) {
        heldDirection = direction;
        return;
    }
    // Finger moves call this again and again, so a direction already taken is ignored. The
    // comparison needs the player's move states to have the same numbers as the CONTROL_HELD_
    // values.
    if (!player || static_cast<int>(player->moveState) == direction) return;
    // One press both leaves the house and starts the walk, since this branch runs on to the move
    // below. Clearing the pointer also lifts the ban on attacks, and the node is shown again.
    if (player->house) {
        player->house->runAnimationOut();
        player->house = nullptr;
        if (player->node) player->node->setVisible(true);
    } else if (player->car) {
        if (left) {
            player->car->runLeft();
        } else {
            player->car->runRight();
        }
        // The hero's own move is not started while he drives; the car alone takes the direction.
        return;
    }
    if (left) {
        player->moveLeft();
    } else {
        player->moveRight();
    }
}

// ---- buttons -------------------------------------------------------------------------------------------

void ControlNode::beatBtnCallBack(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    // Strikes on the press, not on the release. attackRefused also covers a missing player.
    if (type != eng::ui::Widget::TouchEventType::BEGAN || attackRefused()) return;
    player->beat(false);
}

void ControlNode::fireBtnCallBack(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    using Type = eng::ui::Widget::TouchEventType;
    if (type == Type::ENDED || type == Type::CANCELED) {
        // Letting go always stops the shooting, also when the finger slid off the button or the battle
        // changed meanwhile, so that a held gun never keeps firing by itself.
        if (player) player->setNotAttack();
        return;
    }
    if (type != Type::BEGAN || attackRefused()) return;
    if (!player->weapon) return;
    // Without a HUD the stock counts as 0. A gun that uses 3 bullets a shot fires with 3 left, but
    // with 2 it only plays the empty sound.
    const int stock = mainGame && mainGame->hud ? mainGame->hud->bullets : 0;
    if (stock < player->weapon->bulletsPerShot) {
        Sound::getInstance()->PlaySoundEffect("sfx/out_of_ammo_2.mp3", false);
        return;
    }
    player->fire();
}

void ControlNode::changeGunBtnCallBack(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED || !player) return;
    // The gun cannot be changed in the middle of a melee blow.
    if (battleDecided() || overlayOpen() || player->attackState == PLAYER_ATTACK_BEAT) return;
    Sound::getInstance()->PlaySoundEffect("sfx/switch_gun.mp3", false);
    player->changeGunWeapon();
    // Read after the change, so the icon shows the gun now in hand.
    if (player->weapon) setIconWeapon(player->weapon->key);
}

void ControlNode::changeMeleeBtnCallBack(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED || !player) return;
    player->changeMeleeWeapon();
}

void ControlNode::setIconWeapon(const std::string& key) {
    DataWeaponUpgrade* upgrade = MyData::getInstance()->getDataWeaponUpgrade(key);
    // A key without an upgrade record leaves the old icon and the button's visibility as they are.
    if (!upgrade || !changeGunBtn) return;
    if (auto* icon = dynamic_cast<eng::ui::ImageView*>(changeGunBtn->getChildByName("icon"))) {
        icon->loadTexture(upgrade->image, eng::ui::TextureResType::PLIST);
    }
    changeGunBtn->setVisible(true);
}

// ---- boosts --------------------------------------------------------------------------------------------

void ControlNode::loadBoots() {
    if (!itemBtn || !itemBtn->getParent()) return;
    // Shown while it is being cloned, so that the copies come out visible; the pattern itself is
    // hidden again at the end.
    itemBtn->setVisible(true);
    eng::Rect place = itemBtn->getBoundingBox();
    const auto slots = Kit::convertStrTo_int_string(SaveLoadData::loadBoostSelected(""), ",");
    using Type = eng::ui::Widget::TouchEventType;
    for (const auto& slot : slots) {
        DataBoots* record = MyData::getInstance()->getDataBoost(slot.second);
        // A slot with an unknown boost leaves no gap, because the place moves on only once a
        // button has been made.
        if (!record) continue;
        auto* button = dynamic_cast<eng::ui::Button*>(itemBtn->clone());
        if (!button) continue;
        if (auto* icon = dynamic_cast<eng::ui::ImageView*>(button->getChildByName("icon"))) {
            icon->loadTexture(record->image, eng::ui::TextureResType::PLIST);
        }
        const int owned = SaveLoadData::loadItem(record->key, 0);
        if (auto* value = dynamic_cast<eng::ui::Text*>(button->getChildByName("value"))) {
            value->setString(std::to_string(owned));
        }
        button->setPosition(place.getMidX(), place.getMidY());
        // The first button takes the pattern's centre and each further one sits 105 to the left:
        // 540, 435, 330.
        place.origin.x -= kBoostSpacing;
        itemBtn->getParent()->addChild(button);
        // A selected boost that has run out keeps its place in the row, but greyed by being
        // disabled and without a number.
        if (owned < 1) {
            button->setEnabled(false);
            if (auto* value = dynamic_cast<eng::ui::Text*>(button->getChildByName("value")))
                value->setString("");
        }
        // The button carries its record, so one callback serves the whole row and finds out from
        // the sender which boost was pressed.
        button->setUserObject(record);
        button->addTouchEventListener([this](eng::Ref* s, Type t) { itemBtnCallBack(s, t); });
        boostButtons.pushBack(button);
    }
    itemBtn->setVisible(false);
}

void ControlNode::itemBtnCallBack(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED || battleDecided() || overlayOpen() || !mainGame)
        return;
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    if (!button || !button->isEnabled()) return;
    auto* record = dynamic_cast<DataBoots*>(button->getUserObject());
    // The boost is tried before anything is booked: when the battle refuses it, neither the stock
    // nor the achievement changes.
    if (!record || !mainGame->useBoost(record)) return;
    SaveLoadData::saveItem(record->key, -1);
    LayerAchievement::creditAchievement(record->key);
    // The number is read back from the save after the change, so the button shows what is really
    // stored.
    refreshBoostButton(button, SaveLoadData::loadItem(record->key, 0));
}

void ControlNode::refreshBoostButton(eng::ui::Button* button, int owned) {
    auto* value = dynamic_cast<eng::ui::Text*>(button->getChildByName("value"));
    if (owned < 1) {
        if (value) value->setVisible(false);
        // Disabling matters beyond the look: itemBtnCallBack turns away a disabled button, so the
        // last boost cannot be used twice.
        button->setEnabled(false);
    } else if (value) {
        value->setString(std::to_string(owned));
    }
}

// ---- button versions of the move areas -----------------------------------------------------------------

void ControlNode::leftBtnCallBack(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    sideButton(CONTROL_HELD_LEFT, type);
}

void ControlNode::rightBtnCallBack(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    sideButton(CONTROL_HELD_RIGHT, type);
}

// Does for a button what move does for an area. A press starts the direction, finger moves are
// ignored, and both a lift and a cancel count as a release.
void ControlNode::sideButton(int direction, eng::ui::Widget::TouchEventType type) {
    using Type = eng::ui::Widget::TouchEventType;
    if (conversationHolds() || battleDecided() || (player && (player->jumping || player->finished))) return;
    if (type == Type::MOVED) return;
    const bool press = type == Type::BEGAN;
    // A car is steered here directly, without the check in walk for a direction already taken.
    // Before play starts this branch is skipped, so the direction is only remembered.
    if (player && player->car && enabled) {
        if (!press) {
            player->car->requestedSpeed = 0;
        } else if (direction == CONTROL_HELD_LEFT) {
            player->car->runLeft();
        } else {
            player->car->runRight();
        }
        return;
    }
    if (press) {
        walk(direction);
    } else if (enabled) {
        if (player) player->idel(false);
    } else {
        heldDirection = CONTROL_HELD_NONE;
    }
}

// Ignores the point and takes no action; shooting goes through fireBtnCallBack.
bool ControlNode::fire(const eng::Vec2&) {
    return false;
}

// ---- tutorial hands ------------------------------------------------------------------------------------

void ControlNode::tutControllerMoveEvent(eng::EventCustom*) {
    showHand(rightMove, "TUT_CONTROLLER_MOVE");
}

void ControlNode::tutControllerShootEvent(eng::EventCustom*) {
    showHand(layoutNode ? layoutNode->getChildByName("fireBtn") : nullptr, "TUT_CONTROLLER_SHOOT");
}

// Puts a looping hand over a control until its panel is touched. The target must be a direct child
// of the layout, since its position is used unchanged for the hand, which is added there. Without
// a target nothing happens, not even the analytics event; if only the hand fails to load, the
// event is still logged.
void ControlNode::showHand(eng::Node* target, const char* analyticsEvent) {
    if (!target || !layoutNode) return;
    eng::Node* hand = eng::DesignerLoader::createNode(kHandFile);
    if (hand) {
        if (eng::Timeline* timeline = eng::DesignerLoader::createTimeline(kHandFile)) {
            // The timeline advances as an action of the hand, so it has to be run on the node for
            // the loop to move.
            hand->runAction(timeline);
            timeline->play("animation", true);
        }
        if (auto* panel = dynamic_cast<eng::ui::Widget*>(hand->getChildByName("panel"))) {
            panel->setTouchEnabled(true);
            // The touch that dismisses the hand stops at the panel and does not also press the
            // control underneath.
            panel->setSwallowTouches(true);
            panel->addTouchEventListener([hand](eng::Ref*, eng::ui::Widget::TouchEventType type) {
                if (type == eng::ui::Widget::TouchEventType::BEGAN) hand->removeFromParent();
            });
        }
        hand->setPosition(target->getPosition());
        layoutNode->addChild(hand, 1);
    }
    AnalyticsManager::shared()->logEvent(analyticsEvent);
}
