// The weapon picker: every gun (mode 1) or melee weapon (mode 2) of the weapon tables with its damage, its
// upgrade progress and one action button: unlock with money, buy with coins (with the gun's bullets), upgrade
// with coins step by step to "Max". Tapping an owned weapon's row puts it into the briefing's gun slot
// `indexRangeWeapon` (mode 1) or its melee slot (mode 2) and closes the picker.
//
// Use: create() (or allocate, init, autorelease), addToCurrentScene(), loadData(current weapon or none,
// mode).
#pragma once

#include "core/Overlay.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace eng {
namespace ui {
class ListView;
class Text;
}  // namespace ui
}  // namespace eng

class DataWeaponDefault;
class DataWeaponUpgrade;

class LayerSelectWeapon : public Overlay<eng::Node> {
public:
    static constexpr OverlayPlace kPlace{"LayerSelectWeapon", 4, false};

    static LayerSelectWeapon* create();
    ~LayerSelectWeapon() override;
    // "layer_select_weapon.csb" from the node cache at the visible centre, laid out for the screen ratio.
    bool init() override;
    void onEnter() override;

    // Adds the picker to the running scene at z-order 4 under "LayerSelectWeapon".
    void addToCurrentScene();
    // Stores the mode (1 guns, 2 melee weapons) and builds one row per weapon of that kind; the current
    // one highlighted.
    void loadData(DataWeaponUpgrade* current, int mode);
    // Hands the chosen weapon to the briefing (when there is one), then removes the picker.
    void removeThis();

    void closeCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void buyCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void selectCallBack(eng::Ref* sender, eng::ui::TouchEventType type);

    // Whether the weapon's type is "melee_katana" or "melee_mace".
    static bool isMelee(const DataWeaponDefault* weapon);
    // The weapon's upgrade level read from the store, held within 0 ... its number of steps.
    static int upgradeLevel(const DataWeaponUpgrade* weapon);
    // The damage shown at upgrade level L: max_damge, plus the whole part of the bonus of step L - 1.
    static int damageAt(const DataWeaponUpgrade* weapon, const DataWeaponDefault* base, int level);

    eng::ui::ListView* weaponList = nullptr;
    eng::ui::Text* coinLabel = nullptr;
    eng::ui::Text* moneyLabel = nullptr;
    DataWeaponUpgrade* selectedWeapon = nullptr;  // belongs to the table
    int mode = 1;

protected:
    LayerSelectWeapon() : Overlay(kPlace) {}

private:
    // Sets the row's texts, bar and button by the weapon's state in the store.
    void showRow(eng::Node* row, DataWeaponUpgrade* weapon, const DataWeaponDefault* base);
};
