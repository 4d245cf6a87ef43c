/*
 * Handles a house from the hero's stay to the reveal of its item. update() runs stayTimer down,
 * marks the house used and calls showItem(), which has the battle apply the item and then plays an
 * icon above the house. What the entries of values mean depends on the item, so the icon, label
 * and people tests read them through value(), which gives 0 for a missing entry.
 */
#include "battle/House.h"

#include <cstdio>

#include "battle/ActorKit.h"
#include "battle/Hud.h"
#include "battle/Level.h"
#include "battle/MainGame.h"
#include "core/Factory.h"
#include "core/MyData.h"
#include "core/SaveLoadData.h"
#include "core/Sound.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/designer/Timeline.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "screens/LayerAchievement.h"

namespace {
bool designerFileHasContent(const std::string& file) {
    Factory* factory = Factory::getInstance();
    return factory->isDataCSBLoaded(file) || factory->addDataCSB(file);
}

// Skips a clip that the designer file lacks, so a house may come without "particle", "activate" or
// "out".
void playIfPresent(eng::Timeline* timeline, const char* clip, bool loop) {
    if (timeline && timeline->IsAnimationInfoExists(clip)) timeline->play(clip, loop);
}
}  // namespace

void House::preLoadData() {
    Factory* factory = Factory::getInstance();
    for (int kind = 1;; ++kind) {
        if (!factory->addToStore("cos/house_" + std::to_string(kind) + ".csb")) break;
    }
    factory->addToStore("cos/item/icon_coin.csb");
    for (int i = 0; i < 3; ++i) factory->addToStore("cos/item/icon_car.csb");
}

House* House::create() {
    return new House();
}

bool House::init() {
    used = false;
    goal = false;
    node = nullptr;
    sizeNode = nullptr;
    return true;
}

std::string House::fileName() const {
    return "cos/house_" + std::to_string(houseKind) + ".csb";
}

void House::setSprite(eng::Node* newNode) {
    node = newNode;
    sizeNode = node ? node->getChildByName("size") : nullptr;
    itemIconNode = node ? node->getChildByName("itemIcon") : nullptr;
    timeline = timelineOf(node);
    playIfPresent(timeline, "particle", true);
}

eng::Rect House::boundingBox() const {
    // A tiny box far off to the side, meant to keep a house without a body from overlapping
    // anything in play.
    if (!node || !sizeNode) return eng::Rect(-5000, -5000, 1, 1);
    return actorBox(node, sizeNode, false);
}

// The x is cut to a whole number: "coin" at x 1250.7 in level 3 gives "coin12503". Moving a house
// or renumbering a level changes the key, so an item already taken would count as new.
std::string House::keptItemKey() const {
    int x = node ? static_cast<int>(node->getPositionX()) : 0;
    int levelId = game && game->level ? game->level->levelId : 0;
    char text[256];
    std::snprintf(text, sizeof text, "%s%d%d", item.c_str(), x, levelId);
    return text;
}

void House::update() {
    if (used || stayTimer <= 0) return;
    stayTimer -= kFrameSeconds;
    if (stayTimer > 0) return;
    // Set before the item is handled, so the first test above ends every later call. The house is
    // counted even if its kept item was taken in an earlier game.
    used = true;
    if (game && game->hud) game->hud->housesEntered += 1;
    if (!kept) {
        showItem();
        return;
    }
    std::string key = keptItemKey();
    if (SaveLoadData::isEatItem(key, false)) return;
    showItem();
    SaveLoadData::saveEatItem(key, true);
}

std::string House::fileIconItemName() const {
    if (item.empty()) return "null";
    if (isItemCoin()) return "cos/item/icon_coin.csb";
    if (isItemCar()) return "cos/item/icon_car.csb";
    // For people the second value picks the picture and the first is the number shown: values 250
    // and 3 give icon_people_3 with the text 250.
    if (isItemPeople()) return "cos/item/icon_people_" + std::to_string(static_cast<int>(value(1))) + ".csb";
    return "cos/item/icon_" + item + ".csb";
}

void House::showItem() {
    // Credited before the item is looked at, so an empty house counts too.
    LayerAchievement::creditAchievement("go_in_house");
    std::string icon = fileIconItemName();
    if (icon == "null" || item.empty()) return;
    // Applied before the icon is looked for, so a missing icon costs the display but not the item.
    if (game) game->matchEatItem(this);
    if (!itemIconNode || !designerFileHasContent(icon)) return;
    eng::Node* iconNode = Factory::getInstance()->getNode(icon);
    if (!iconNode) return;
    iconNode->setPosition(0, 0);
    MainGame::adoptChild(iconNode, itemIconNode, iconNode->getLocalZOrder());
    if (auto* valueText = dynamic_cast<eng::ui::Text*>(iconNode->getChildByName("valueText"))) {
        valueText->setString(std::to_string(static_cast<int>(value(0))));
    }
    eng::Timeline* iconTimeline = timelineOf(iconNode);
    float length = readClip(iconTimeline, "show").duration();
    if (iconTimeline) iconTimeline->play("show", false);
    iconNode->runAction(eng::Sequence::create(eng::DelayTime::create(length), eng::RemoveSelf::create()));
}

void House::runAnimationActivated() {
    playIfPresent(timeline, "activate", false);
}

void House::runAnimationOut() {
    Sound::getInstance()->PlaySoundEffect("sfx/house_jump_in.mp3", false);
    playIfPresent(timeline, "out", false);
}

DataBoots* House::itemBoost() const {
    return MyData::getInstance()->getDataBoost(item);
}

DataWeaponDefault* House::itemWeapon() const {
    return MyData::getInstance()->getDataWeaponDefault(item);
}

bool House::isPeopleDead() const {
    return isItemPeople() && value(0) <= 0;
}

// A house without people counts as saved, so it does not hold up a check over several houses. With
// people, a first value of 0 or less is dead, 1000000 or more is saved, and 250 is neither.
bool House::isPeopleSaved() const {
    return !isItemPeople() || value(0) >= 1000000;
}
