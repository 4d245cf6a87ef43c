// A house on the street: the hero can jump in; after half a second inside its item is revealed above it
// and applied (coins, a car, a rescued person, bullets, a boost item, a weapon or another item), once per
// house. A kept item is taken only once over the whole saved game.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {
class Node;
class Timeline;
}  // namespace eng

class DataBoots;
class DataWeaponDefault;
class MainGame;

// Ownership: `create` hands out the first reference (no automatic release); the battle controller's list
// retains the house. The street holds the node.
class House : public eng::Ref {
public:
    // One pooled node of "cos/house_%d.csb" for 1, 2, ... up to the first that does not build, one
    // "cos/item/icon_coin.csb" and three "cos/item/icon_car.csb".
    static void preLoadData();
    static House* create();
    bool init();
    std::string fileName() const;
    void setSprite(eng::Node* node);
    // The world box of "size" (not mirrored); (-5000, -5000, 1, 1) without one.
    eng::Rect boundingBox() const;
    // Each frame while the hero is inside: after stayTimer the house is used, counted, and its item shown.
    void update();
    void showItem();
    // The item's icon designer file, "null" for an empty item.
    std::string fileIconItemName() const;
    // The saved-progress text of a kept item: "%s%d%d" with the item, the node's x and the level.
    std::string keptItemKey() const;
    void runAnimationActivated();
    void runAnimationOut();
    bool isItemCoin() const { return item == "coin"; }
    bool isItemCar() const { return item == "car"; }
    bool isItemPeople() const { return item == "people"; }
    bool isItemBullet() const { return item == "bullet"; }
    DataBoots* itemBoost() const;
    DataWeaponDefault* itemWeapon() const;
    bool isItemEnemy() const { return item == "enemy"; }
    bool isPeopleDead() const;
    bool isPeopleSaved() const;
    // The first value, or 0 without values.
    float value(std::size_t index = 0) const { return index < values.size() ? values[index] : 0.0f; }

    // ---- the house: node, body box and item icon; from the level record its kind, item, values, kept and
    // goal flags and conversation keys; the stay timer and whether it has been used ----
    eng::Node* node = nullptr;
    eng::Node* sizeNode = nullptr;
    eng::Node* itemIconNode = nullptr;
    int houseKind = 0;
    std::string item;
    bool kept = false;
    bool goal = false;
    std::vector<std::string> conversationKeys;
    std::vector<float> values;
    float stayTimer = 0;
    eng::Timeline* timeline = nullptr;
    bool used = false;
    MainGame* game = nullptr;

protected:
    House() = default;
};
