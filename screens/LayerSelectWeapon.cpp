// The weapon picker.
#include "screens/LayerSelectWeapon.h"

#include <algorithm>
#include <new>

#include "core/DataWeaponDefault.h"
#include "core/DataWeaponUpgrade.h"
#include "core/Factory.h"
#include "core/MyData.h"
#include "core/OverlayKit.h"
#include "core/SaveLoadData.h"
#include "core/TextConvert.h"
#include "engine/io/Log.h"
#include "engine/scene/Creation.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "screens/LayerMissionInfo.h"
#include "screens/LoadoutKit.h"

namespace {

// One coin price per step, so this is also the highest level a weapon can reach.
int steps(const DataWeaponUpgrade* weapon) {
    return static_cast<int>(weapon->coinUpgrade.size());
}

// The whole part of step i's damage bonus; a step without a bonus in the table adds nothing.
int bonus(const DataWeaponUpgrade* weapon, int i) {
    if (i < 0 || i >= static_cast<int>(weapon->damgeUpgrade.size())) return 0;
    return static_cast<int>(weapon->damgeUpgrade[i]);
}

// The gain the next step brings from level L.
int nextGain(const DataWeaponUpgrade* weapon, int level) {
    // The bonuses are running totals, so the gain is a difference. With 5, 12 and 20, level 0
    // gains 5 and level 1 gains 12 - 5 = 7.
    return level == 0 ? bonus(weapon, 0) : bonus(weapon, level) - bonus(weapon, level - 1);
}

}  // namespace

LayerSelectWeapon* LayerSelectWeapon::create() {
    return eng::finishCreation(new (std::nothrow) LayerSelectWeapon());
}

LayerSelectWeapon::~LayerSelectWeapon() = default;

bool LayerSelectWeapon::init() {
    if (!Node::init()) return false;
    eng::Node* root = showLayout(Factory::getInstance()->getNode("layer_select_weapon.csb"));
    // The picker is still created when the layout is absent, just without a list or labels.
    if (!root) return true;
    // Returns the list and fills both balance labels, which buyCallBack later passes to pay.
    weaponList =
        LoadoutKit::setUpPicker(this, root, &LayerSelectWeapon::closeCallBack, &coinLabel, &moneyLabel);
    return true;
}

void LayerSelectWeapon::onEnter() {
    Node::onEnter();
}

void LayerSelectWeapon::addToCurrentScene() {
    joinScene();
}

bool LayerSelectWeapon::isMelee(const DataWeaponDefault* weapon) {
    return weapon && (weapon->type == "melee_katana" || weapon->type == "melee_mace");
}

int LayerSelectWeapon::upgradeLevel(const DataWeaponUpgrade* weapon) {
    // A stored level outside the table is pulled into range: 7 with five steps becomes 5. Code
    // that indexes coinUpgrade relies on this together with a check that the level is below the
    // step count.
    return std::clamp(SaveLoadData::loadLevelUpgradeWeapon(weapon->key, 0), 0, steps(weapon));
}

int LayerSelectWeapon::damageAt(const DataWeaponUpgrade* weapon, const DataWeaponDefault* base, int level) {
    // Level L uses the total at index L - 1. With a base of 30 and bonuses 5 and 12, level 0 gives
    // 30 and level 2 gives 42.
    if (level <= 0) return static_cast<int>(base->max_damge);
    return static_cast<int>(base->max_damge + bonus(weapon, level - 1));
}

void LayerSelectWeapon::loadData(DataWeaponUpgrade* current, int newMode) {
    mode = newMode;
    // Held by a RefPtr for the whole loop, since each row is a clone of it.
    eng::RefPtr<eng::ui::Widget> model = LoadoutKit::takeTemplate(weaponList);
    if (!model) return;
    MyData* data = MyData::getInstance();
    long index = 0;
    for (DataWeaponUpgrade* weapon : data->weaponUpgrades) {
        // A weapon without its base record is no weapon the hero could carry: not listed.
        const DataWeaponDefault* base = weapon ? data->getDataWeaponDefault(weapon->key) : nullptr;
        // Mode 2 lists melee weapons and any other mode the rest: a katana is kept in mode 2 and
        // skipped in mode 1.
        if (!base || isMelee(base) != (mode == 2)) continue;
        eng::ui::Widget* row = model->clone();
        if (!row) continue;
        if (auto* image = dynamic_cast<eng::ui::Layout*>(row->getChildByName("image")))
            image->setBackGroundImage(weapon->image, eng::ui::TextureResType::PLIST);
        OverlayKit::setText(row, "name", weapon->name);
        // Compared by address, so current has to be a record from the same shared table or no row
        // is marked.
        LoadoutKit::setVisible(row, "bg_selected", weapon == current);
        showRow(row, weapon, base);
        LoadoutKit::addPickerRow(weaponList, row, index, weapon, this, &LayerSelectWeapon::buyCallBack,
                                 &LayerSelectWeapon::selectCallBack);
    }
}

// Runs when a row is built and again after each purchase. It shows one of four states: locked
// (price in money), offered (price in coins), owned with steps left, or fully upgraded.
void LayerSelectWeapon::showRow(eng::Node* row, DataWeaponUpgrade* weapon, const DataWeaponDefault* base) {
    const int n = steps(weapon);
    const int level = upgradeLevel(weapon);
    auto* button = dynamic_cast<eng::ui::Button*>(row->getChildByName("buyBtn"));
    auto* icon = dynamic_cast<eng::ui::ImageView*>(row->getChildByName("Image_1"));
    // Integer division rounds down: level 2 of 3 shows 66 percent. A weapon without steps shows a
    // full bar and avoids dividing by zero.
    if (auto* progress = dynamic_cast<eng::ui::LoadingBar*>(row->getChildByName("stateBar")))
        progress->setPercent(n > 0 ? static_cast<float>(level * 100 / n) : 100.0f);
    OverlayKit::setText(row, "damgeDefault", intToStr(damageAt(weapon, base, level)));
    const bool offered = SaveLoadData::canBuyWeapon(weapon->key, false);
    const bool owned = SaveLoadData::isBuyWeapon(weapon->key, false);
    const bool hasGain = owned && level < n;
    LoadoutKit::setVisible(row, "upgrade_text", hasGain);
    LoadoutKit::setVisible(row, "damgeUpgrade", hasGain);
    // Disabled only when the weapon is owned and has no step left; buyCallBack checks the same
    // condition again.
    if (button) button->setEnabled(!owned || level < n);
    if (!owned) {
        OverlayKit::setText(row, "price", intToStr(offered ? weapon->coinBuy : weapon->moneyBuy));
        LoadoutKit::setText(button, "btnTxt", offered ? "Buy" : "Unlock");
        if (icon) icon->loadTexture(offered ? "coin.png" : "bag_coin.png", eng::ui::TextureResType::PLIST);
        return;
    }
    LoadoutKit::setVisible(row, "lock", false);
    if (level < n) {
        // The price at index level pays for the step from level to level + 1.
        OverlayKit::setText(row, "price", intToStr(weapon->coinUpgrade[level]));
        LoadoutKit::setText(button, "btnTxt", "Upgrade");
        OverlayKit::setText(row, "damgeUpgrade", intToStr(nextGain(weapon, level)));
        return;
    }
    OverlayKit::setText(row, "price", "");
    LoadoutKit::setText(button, "btnTxt", "Max");
    // Nothing is left to pay, so the currency icon goes too.
    if (icon) icon->setVisible(false);
}

void LayerSelectWeapon::buyCallBack(eng::Ref* sender, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    if (!button || !button->isEnabled()) return;
    auto* weapon = dynamic_cast<DataWeaponUpgrade*>(button->getUserObject());
    const DataWeaponDefault* base =
        weapon ? MyData::getInstance()->getDataWeaponDefault(weapon->key) : nullptr;
    eng::Node* row = button->getParent();
    if (!base || !row) return;
    const std::string& key = weapon->key;
    // The state is read from the save and not from the row's texts, so the price charged follows
    // what is stored.
    const bool offered = SaveLoadData::canBuyWeapon(key, false);
    const bool owned = SaveLoadData::isBuyWeapon(key, false);
    const int level = upgradeLevel(weapon);
    // Also keeps the index into coinUpgrade below within the table.
    if (owned && level >= steps(weapon)) return;
    const int price = !offered && !owned ? weapon->moneyBuy
                      : !owned           ? weapon->coinBuy
                                         : weapon->coinUpgrade[level];
    // A price below zero in the table would pay the player for the weapon: not sold.
    if (price < 0) {
        eng::log("weapon \"%s\" has a price below zero; not sold", key.c_str());
        return;
    }
    const bool unlocking = !offered && !owned;
    // Payment comes before any save: if it is refused, the weapon and the row stay as they were.
    // Unlocking is charged to money, buying and upgrading to coins.
    if (!LoadoutKit::pay(unlocking, price, unlocking ? moneyLabel : coinLabel)) return;
    if (unlocking) {
        // Unlocking only makes the weapon available for coins; owning it takes a second purchase.
        SaveLoadData::saveCanBuyWeapon(key, true);
    } else if (!owned) {
        SaveLoadData::saveBuyWeapon(key, true);
        // The weapon's bullets are added to the shared stock, not stored per weapon: 30 with a new
        // weapon and 120 in stock make 150.
        SaveLoadData::saveNumberBullet(
            static_cast<int>(base->number_bullet + SaveLoadData::loadNumberBullet(0)));
        // The briefing beneath shows the stock at once, not only after the bullet pop-up.
        if (LayerMissionInfo* briefing = LoadoutKit::findBriefing()) briefing->showBullets();
    } else {
        SaveLoadData::saveLevelUpgradeWeapon(key, level + 1);
    }
    // Redrawn after the save, because showRow reads the new state from there.
    showRow(row, weapon, base);
    LoadoutKit::purchased();
}

void LayerSelectWeapon::selectCallBack(eng::Ref* sender, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    auto* row = dynamic_cast<eng::Node*>(sender);
    auto* weapon = row ? dynamic_cast<DataWeaponUpgrade*>(row->getUserObject()) : nullptr;
    // A weapon not yet owned cannot be chosen; the tap clicks and the picker stays open.
    if (!weapon || !SaveLoadData::isBuyWeapon(weapon->key, false)) return;
    // Set before removeThis, which hands this weapon to the briefing.
    selectedWeapon = weapon;
    LoadoutKit::setVisible(row, "bg_selected", true);
    removeThis();
}

void LayerSelectWeapon::removeThis() {
    LayerMissionInfo* briefing = LoadoutKit::findBriefing();
    // Without a choice, as when the back key closes the picker, or without a briefing, it just
    // leaves. The mode decides whether the melee or the other weapon slot is filled.
    if (briefing && selectedWeapon) {
        if (mode == 2) {
            briefing->loadMelee(selectedWeapon);
        } else {
            briefing->loadWeapon(selectedWeapon);
        }
    }
    leaveNow();
}

void LayerSelectWeapon::closeCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    // Closed without a choice: the briefing is left as it is.
    leaveNow();
}
