/*
 * Walks a list of conversation keys and draws one record at a time into the layout's text, avatar,
 * icons and buttons. findFrom chooses the record and loadInfo draws it, so a step is
 * nextConversation followed by loadInfo, and loadInfo closes the box when no record is left. Taps
 * and button presses both end in that pair. Whether a game is set decides where rewards go and
 * whether visibility changes at once or waits for visiableNode.
 */
#include "battle/NodeConversation.h"

#include <new>

#include "battle/Hud.h"
#include "battle/MainGame.h"
#include "battle/Player.h"
#include "core/DataConversationDefault.h"
#include "core/Factory.h"
#include "core/MyData.h"
#include "core/SaveLoadData.h"
#include "core/VisibleRect.h"
#include "engine/designer/Timeline.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/platform/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/LayerSelectLevel.h"

namespace {
const char* const kLayoutFile = "node_conversation.csb";
const char* const kTutorialText = "tutorial_info";
}  // namespace

// The box is autoreleased, so the caller has to add it to a parent or retain it. A failed init
// deletes it and gives null.
NodeConversation* NodeConversation::create() {
    auto* box = new (std::nothrow) NodeConversation();
    if (box && box->init()) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

// The listener's call-back holds a plain pointer to this box, so it must leave the dispatcher
// before the box goes.
NodeConversation::~NodeConversation() {
    if (touchListener) getEventDispatcher()->removeEventListener(touchListener.get());
}

// A missing layout or child does not fail the box: the pointer stays null, and the methods that
// draw test it before use.
bool NodeConversation::init() {
    if (!eng::Node::init()) return false;
    layoutNode = Factory::getInstance()->getNode(kLayoutFile);
    if (layoutNode) {
        layoutNode->setPosition(VisibleRect::bottom());
        MainGame::adoptChild(layoutNode, this, layoutNode->getLocalZOrder());
        if (eng::Node* board = layoutNode->getChildByName("board")) {
            buttonBoard = board->getChildByName("boardButton");
            avatarText = dynamic_cast<eng::ui::Text*>(board->getChildByName("textHaveAvatar"));
            plainText = dynamic_cast<eng::ui::Text*>(board->getChildByName("textNoHaveAvatar"));
            avatarHolder = board->getChildByName("avatarNode");
        }
        // The template hangs under the layout root and not under the button board, so clearing the
        // board in addButton does not remove it.
        buttonTemplate = dynamic_cast<eng::ui::Button*>(layoutNode->getChildByName("button"));
    }
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    // A touch is swallowed only when onTouchBegan returns true; refused touches go on to whatever
    // lies below.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event* event) {
        return onTouchBegan(touch, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    touchListener = listener;
    showing = false;
    return true;
}

// Equality is written with a single "=". An unknown operator makes the condition false, so its
// record is not shown in a battle.
bool NodeConversation::conditionHolds(int counter, const std::string& op, int value) {
    if (op == "<=") return counter <= value;
    if (op == "=") return counter == value;
    if (op == ">=") return counter >= value;
    if (op == "<") return counter < value;
    if (op == ">") return counter > value;
    return false;
}

bool NodeConversation::qualifies(DataConversationDefault* record) const {
    if (!record || record->shown) return false;
    if (!game) return true;
    // All conditions must hold, and a record without conditions passes. A name the HUD does not
    // count reads as 0, so a test of "<" 1 holds before the first such item is counted.
    for (const auto& [name, test] : record->condition) {
        int counter = 0;
        if (game->hud) {
            auto found = game->hud->items.find(name);
            if (found != game->hud->items.end()) counter = found->second;
        }
        if (!conditionHolds(counter, test.first, test.second)) return false;
    }
    return true;
}

void NodeConversation::findFrom(std::size_t start) {
    current = nullptr;
    MyData* data = MyData::getInstance();
    // The loop runs on the member itself, so index rests on the record found, or on keys.size()
    // when none qualifies. A key without a record is skipped, since qualifies refuses null.
    for (index = start; index < keys.size(); ++index) {
        DataConversationDefault* record = data->getDataConversationDefault(keys[index]);
        if (qualifies(record)) {
            current = record;
            return;
        }
    }
}

void NodeConversation::setInfoConversation(const std::vector<std::string>& newKeys) {
    keys = newKeys;
    index = 0;
    current = nullptr;
    if (keys.empty()) return;
    findFrom(0);
    // When no key qualifies, loadInfo is not called: it would run close and tell the battle to
    // hide a conversation that this list never opened.
    if (current) loadInfo();
}

// The avatar is looked up under the name loadInfo gave it as a child, so this has to run while
// current is still the record that was drawn.
void NodeConversation::giveBackAvatar() {
    if (!current || current->avatar.empty() || !avatarHolder) return;
    if (eng::Node* avatar = avatarHolder->getChildByName(current->avatar)) {
        Factory::getInstance()->addToStore(current->avatar, avatar);
    }
}

// Only the choice changes here. The caller draws it with loadInfo, which also closes the box when
// the list has run out.
void NodeConversation::nextConversation() {
    if (!current) return;
    giveBackAvatar();
    findFrom(index + 1);
}

// In a battle only the wish to hide is noted, and visiableNode carries it out. On the level map no
// such step is used, so the box hides here.
void NodeConversation::close() {
    current = nullptr;
    if (game) {
        showing = false;
        game->matchHideConversation();
    } else {
        setVisible(false);
    }
}

// Draws the current record. One turn of the loop handles one record, and a tutorial record goes on
// to the next turn. For a list holding a single tutorial record, the first turn sends its event
// and steps on, and the second finds no record and closes.
void NodeConversation::loadInfo() {
    // A list of tutorial records is walked without recursion.
    while (true) {
        if (!current) {
            close();
            return;
        }
        if (game) {
            showing = true;
        } else {
            setVisible(true);
        }
        // addIcon hangs the icons under the text nodes, so both texts are emptied before the next
        // record is drawn.
        if (avatarText) avatarText->removeAllChildren();
        if (plainText) plainText->removeAllChildren();
        eng::Node* avatar =
            current->avatar.empty() ? nullptr : Factory::getInstance()->getNode(current->avatar);
        // A record whose avatar is named but cannot be made falls back to the plain text.
        if (avatar) {
            if (avatarHolder) avatarHolder->setVisible(true);
            if (avatarText) {
                avatarText->setVisible(true);
                avatarText->setString(current->text);
            }
            if (plainText) plainText->setVisible(false);
            // A pooled avatar still under another box (one a finished battle gave back) moves to this one.
            if (avatarHolder && avatar->getParent() != avatarHolder) {
                if (avatar->getParent()) avatar->removeFromParentAndCleanup(false);
                avatarHolder->addChild(avatar, 1, current->avatar);
                if (eng::Timeline* timeline = timelineOf(avatar)) timeline->gotoFrameAndPlay(0, true);
            }
        } else {
            if (avatarHolder) avatarHolder->setVisible(false);
            if (avatarText) avatarText->setVisible(false);
            if (plainText) {
                plainText->setVisible(true);
                plainText->setString(current->text);
            }
        }
        // Marked before the battle is told, so a later search no longer finds this record.
        if (!current->keep) current->shown = true;
        addIcon();
        addButton();
        if (game) game->matchShowConversation();
        if (current->text != kTutorialText) return;
        eng::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(current->key);
        nextConversation();
    }
}

void NodeConversation::addIcon() {
    if (!current) return;
    // The icons go under the text in use, told by the holder's visibility, so loadInfo has to set
    // that before it calls this.
    eng::Node* target = avatarHolder && avatarHolder->isVisible() ? static_cast<eng::Node*>(avatarText)
                                                                  : static_cast<eng::Node*>(plainText);
    if (!target) return;
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    for (const auto& icon : current->iconstxt) {
        // An icon whose frame is not in the cache is left out, and the others still appear.
        if (!frames->getSpriteFrameByName(icon.image)) continue;
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(icon.image);
        if (!sprite) continue;
        sprite->setPosition(icon.x, icon.y);
        target->addChild(sprite);
    }
}

void NodeConversation::addButton() {
    if (!buttonBoard) return;
    // The old buttons go even when no new ones follow. onTouchBegan counts these children, so a
    // leftover button would stop the box from answering taps.
    buttonBoard->removeAllChildren();
    if (!current || !buttonTemplate) return;
    for (const auto& [name, properties] : current->buttons) {
        auto* button = dynamic_cast<eng::ui::Button*>(buttonTemplate->clone());
        if (!button) continue;
        // The layout keeps its template hidden; the copies show.
        button->setVisible(true);
        buttonBoard->addChild(button);
        // The button carries its name, by which btnCallBack finds its properties in the current
        // record.
        button->setUserObject(eng::BoxedString::create(name));
        button->addTouchEventListener(
            [this](eng::Ref* sender, eng::ui::TouchEventType event) { btnCallBack(sender, event); });
        // Only the look is taken here; matchButton handles the rewards and steps among the same
        // properties when the button is pressed.
        for (const auto& [property, value] : properties) {
            if (property == "image") {
                button->loadTextureNormal(value.asString(), eng::ui::Widget::TextureResType::PLIST);
            } else if (property == "x") {
                button->setPositionX(value.asFloat());
            } else if (property == "y") {
                button->setPositionY(value.asFloat());
            }
        }
    }
}

bool NodeConversation::onTouchBegan(eng::Touch*, eng::Event*) {
    if (!isVisible()) return false;
    // A record with buttons is left only through them, so a tap on the box itself does not step
    // on.
    if (buttonBoard && !buttonBoard->getChildren().empty()) return false;
    nextConversation();
    loadInfo();
    return true;
}

void NodeConversation::btnCallBack(eng::Ref* sender, eng::ui::TouchEventType event) {
    // A press sends several events, and acting only on ENDED pays the reward once per press.
    if (event != eng::ui::TouchEventType::ENDED || !current) return;
    auto* widget = dynamic_cast<eng::Node*>(sender);
    auto* name = widget ? dynamic_cast<eng::BoxedString*>(widget->getUserObject()) : nullptr;
    if (!name) return;
    auto found = current->buttons.find(name->getString());
    if (found == current->buttons.end()) return;
    // The record stays alive while its own button runs, whatever the button does to the box.
    eng::RefPtr<DataConversationDefault> keep = current;
    const auto properties = found->second;
    matchButton(properties);
}

// Applies the properties in their given order. A "next" does not end the loop, so rewards listed
// after it are still paid.
void NodeConversation::matchButton(const std::vector<std::pair<std::string, eng::Value>>& properties) {
    Hud* hud = game ? game->hud : nullptr;
    for (const auto& [property, value] : properties) {
        int n = value.asInt();
        if (property == "coin") {
            if (game) {
                if (hud) hud->plusCoin(n);
            } else {
                // On the map the saved total is raised and the label follows if the map is open:
                // 120 saved and a button of 50 give 170.
                int total = SaveLoadData::loadTotalCoin(0) + n;
                SaveLoadData::saveTotalCoin(total);
                if (LayerSelectLevel* map = LayerSelectLevel::current()) map->setCoinText(total);
            }
        } else if (property == "bullet") {
            if (game) {
                if (hud) hud->plusBullet(n);
            } else {
                SaveLoadData::saveNumberBullet(SaveLoadData::loadNumberBullet(0) + n);
            }
        } else if (property == "money") {
            // Unlike coins and bullets, money goes to the saved total in a battle too.
            int total = SaveLoadData::loadTotalMoney(0) + n;
            SaveLoadData::saveTotalMoney(total);
            if (LayerSelectLevel* map = LayerSelectLevel::current()) map->setMoneyText(total);
        } else if (MyData::getInstance()->getDataWeaponDefault(property)) {
            SaveLoadData::saveCanBuyWeapon(property, true);
        } else if (property == "next") {
            if (value.asBool()) {
                nextConversation();
                loadInfo();
            } else {
                close();
            }
        } else if (property == "x" || property == "y" || property == "image") {
            // layout only
        } else {
            // Any name not matched above is taken as an item: the HUD gets it in a battle, and it
            // is saved in both modes.
            if (hud) hud->addOtherOption(property, n);
            SaveLoadData::saveItem(property, n);
        }
    }
}

// Acts only when the visibility changes, so the hero is stopped once as the box appears and not on
// each call while it is open.
void NodeConversation::visiableNode() {
    if (isVisible() == showing) return;
    setVisible(showing);
    if (showing && game && game->player) game->player->idel(false);
}
