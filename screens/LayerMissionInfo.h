// The mission briefing shown before a battle: the level's missions with the stars already won, recommended
// purchases, and the loadout (gun slots, the melee weapon, boost slots, the bullet stock), with the doors to
// the weapon and boost pickers, the bullet packs and the shop, and the go button.
//
// Two places: from the level map it is a child of the running scene (z 3, "LayerMissionInfo") that owns its
// level until go hands the level to the new battle; inside a battle (`inBattle`) it is a child of the battle
// layer (z 4) that only refers to the battle's level, holds the battle's frame loop while it exists, and
// starts play on go.
//
// Use: create() (or allocate, init, autorelease), set `inBattle`, loadInfo(level), then addToCurrentScene()
// (from the map) or add it to the battle layer.
//
// Loadout texts (the slot lists): comma-separated pairs "index,id" from index 0, an empty slot below the
// highest filled one written with the id "null"; guns in WeaponSelect(1), the melee weapon in
// WeaponSelect(2), boosts in BoostSelect. Written at close and at go.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/Overlay.h"
#include "engine/base/RefContainers.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace eng {
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

class DataBoots;
class DataWeaponUpgrade;
class Level;

// The gun slot and the boost slot (from 0) being edited from the briefing.
extern int indexRangeWeapon;
extern int indexBoots;

// Fills one read-only mission row: its text and the lit star exactly when the level's reward under the key
// was won.
void infoMission(eng::Node* row, const std::string& text, int level, const std::string& key);

class LayerMissionInfo : public Overlay<eng::Layer> {
public:
    static constexpr OverlayPlace kPlace{"LayerMissionInfo", 3, true};

    static LayerMissionInfo* create();
    // Releases the level when the briefing owns it (opened from the map and not started).
    ~LayerMissionInfo() override;
    // Writes the save file, builds "cos/layer_mission_info.csb" at the visible centre and binds its
    // buttons and slots.
    bool init() override;
    // Preloads an interstitial ad and shows the banner.
    void onEnter() override;
    // Keeps `bulletLabel` on the stock: the shop opened from a recommendation, or a gun bought in the
    // picker, changes it while the briefing is open.
    void update(float dt) override;

    // Adds the briefing to the running scene at z-order 3 under "LayerMissionInfo".
    void addToCurrentScene();
    // True when the node has a child named "LayerMissionInfo".
    static bool have(eng::Node* parent);
    // Stores the level and fills the board: missions, recommendations, guns, melee weapon, boosts.
    void loadInfo(Level* level);

    void loadMission();
    void loadRecommend();
    // The gun slots from the stored gun list.
    void loadWeapon();
    // The weapon picker's choice for gun slot `indexRangeWeapon`; a gun already in another slot leaves it.
    void loadWeapon(DataWeaponUpgrade* weapon);
    // The melee slot from the stored melee list.
    void loadMelee();
    // The weapon picker's choice for the melee slot.
    void loadMelee(DataWeaponUpgrade* weapon);
    // The boost slots from the stored boost list.
    void loadBoost();
    // The boost picker's choice for boost slot `indexBoots`; an item already in another slot leaves it.
    void loadBoots(DataBoots* boots);
    // Write the gun and melee lists, and the boost list.
    void saveWeapon();
    void saveBoost();
    // Writes the bullet stock into `bulletLabel`.
    void showBullets();
    // Hides the banner and removes the briefing from its parent with clean-up.
    void removeThis();
    // Go without a touch (the same as the go button's end of touch).
    void goBtnCallBack();

    // The slot list text of the filled slots (index -> id, ascending): gaps below the highest written with
    // "null". Empty for no pairs.
    static std::string slotListText(const std::vector<std::pair<int, std::string>>& filled);

    void closeBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void playBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void weaponBoardCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void meleeBoardCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void bootsBoardBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void bulletBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void recommendBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);

    eng::Node* missionBoard = nullptr;
    eng::Node* weaponBoard = nullptr;
    eng::Node* meleeBoard = nullptr;
    eng::Node* bootsBoard = nullptr;
    eng::Node* recommendBoard = nullptr;
    bool inBattle = false;
    Level* level = nullptr;
    eng::ui::Text* bulletLabel = nullptr;
    // Slot index -> record (held; none for a slot tapped but left empty).
    std::map<int, eng::RefPtr<DataBoots>> bootsSlots;
    eng::Vector<DataWeaponUpgrade*> meleeWeapons;
    std::map<int, eng::RefPtr<DataWeaponUpgrade>> gunSlots;
    eng::ui::Button* goButton = nullptr;

protected:
    // In the source: the slot tables hold records this header only declares.
    LayerMissionInfo();

private:
    void go();
    bool closing = false;
    int shownBullets = -1;
};
