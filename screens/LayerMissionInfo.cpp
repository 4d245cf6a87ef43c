// The mission briefing and loadout.
#include "screens/LayerMissionInfo.h"

#include <new>

#include "battle/LayerGamePlay.h"
#include "battle/Level.h"
#include "battle/Missions.h"
#include "core/DataBoots.h"
#include "core/DataRecommend.h"
#include "core/DataWeaponUpgrade.h"
#include "core/Factory.h"
#include "core/Kit.h"
#include "core/MyData.h"
#include "core/OverlayKit.h"
#include "core/SaveLoadData.h"
#include "core/TextConvert.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/scene/Creation.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "screens/LayerBuyBullet.h"
#include "screens/LayerSelectBoost.h"
#include "screens/LayerSelectLevel.h"
#include "screens/LayerSelectWeapon.h"
#include "screens/LayerShop.h"
#include "screens/LoadoutKit.h"
#include "services/RkAdsManager.h"

// Lets the player pick guns, a melee weapon and boosts before a battle, or inside one when
// inBattle is set. Guns and boosts live in maps from a zero-based slot index to a record, the
// melee weapon in a vector; loadInfo fills them from saved text, and saveWeapon and saveBoost turn
// them back into text. A tap on a gun or boost slot stores its index in one of these two globals
// and opens a picker, and the one-argument loaders later put the chosen record into that slot.
// Closing and starting both save the loadout first.
int indexRangeWeapon = 0;
int indexBoots = 0;

namespace {

// Limits lookups to "item1" through "item39", so an index from saved text that is negative or too
// large finds no slot and is skipped by the loaders.
const int kMostSlots = 39;
const float kRowStep = 90;

// The slot image "item%d" (index + 1) of a board; none for an index without one.
eng::ui::ImageView* slotImage(eng::Node* board, int index) {
    if (!board || index < 0 || index >= kMostSlots) return nullptr;
    return dynamic_cast<eng::ui::ImageView*>(board->getChildByName("item" + intToStr(index + 1)));
}

void showSlot(eng::Node* board, int index, const std::string& image) {
    if (eng::ui::ImageView* view = slotImage(board, index)) {
        view->loadTexture(image, eng::ui::TextureResType::PLIST);
        view->setVisible(true);
    }
}

void hideSlot(eng::Node* board, int index) {
    if (eng::ui::ImageView* view = slotImage(board, index)) view->setVisible(false);
}

// The filled slots of a slot table as (index, id), ascending; `any` tells whether the table has entries.
template <class Record>
std::vector<std::pair<int, std::string>> filledSlots(const std::map<int, eng::RefPtr<Record>>& slots) {
    std::vector<std::pair<int, std::string>> filled;
    for (const auto& [index, record] : slots) {
        // The slot handlers read the tables with operator[], which leaves a null entry behind when
        // an empty slot is tapped. Such entries are dropped here, so they are neither saved nor
        // counted as a weapon.
        if (record) filled.emplace_back(index, record->key);
    }
    return filled;
}

// Puts the record into slot `index` of the table and its board; the first other slot holding the same key
// is emptied.
template <class Record>
void placeInSlot(std::map<int, eng::RefPtr<Record>>& slots, eng::Node* board, int index, Record* record) {
    if (!record) return;
    // Moves a record instead of duplicating it. With A in slot 0 and B in slot 1, choosing A for
    // slot 1 hides and erases slot 0, then overwrites B, leaving A alone in slot 1.
    for (auto it = slots.begin(); it != slots.end(); ++it) {
        if (it->first != index && it->second && it->second->key == record->key) {
            hideSlot(board, it->first);
            // Erasing invalidates the iterator, so the loop has to end right after it.
            slots.erase(it);
            break;
        }
    }
    slots[index] = record;
    showSlot(board, index, record->image);
}

bool isMeleeKey(const std::string& id) {
    return LayerSelectWeapon::isMelee(MyData::getInstance()->getDataWeaponDefault(id));
}

// Binds "bgitem%d" (1 ... up to the first missing) of a board to the handler with the slot index boxed.
template <class Handler>
void bindSlots(eng::Node* board, const Handler& handler) {
    for (int k = 1; board && k <= kMostSlots; ++k) {
        auto* area = dynamic_cast<eng::ui::Widget*>(board->getChildByName("bgitem" + intToStr(k)));
        if (!area) break;
        // Names count from 1 and the tables from 0: "bgitem3" carries 2, which is the key of its
        // record and leads slotImage back to "item3".
        area->setUserObject(eng::BoxedInt::create(k - 1));
        area->setTouchEnabled(true);
        area->addTouchEventListener(handler);
    }
}

// Gives -1 when the sender is no node or carries no boxed index; the callers then ignore the tap.
// Zero cannot serve as that mark because it is the first slot.
int slotIndexOf(eng::Ref* sender) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    auto* boxed = node ? dynamic_cast<eng::BoxedInt*>(node->getUserObject()) : nullptr;
    return boxed ? boxed->getValue() : -1;
}

}  // namespace

void infoMission(eng::Node* row, const std::string& text, int level, const std::string& key) {
    Missions::fillReadOnlyRow(row, text, level, key);
}

LayerMissionInfo* LayerMissionInfo::create() {
    return eng::finishCreation(new (std::nothrow) LayerMissionInfo());
}

LayerMissionInfo::LayerMissionInfo() : Overlay(kPlace) {}

LayerMissionInfo::~LayerMissionInfo() {
    meleeWeapons.clear();
    // Outside a battle this layer owns the level until go() hands it over and clears the pointer.
    // Inside a battle the level is not this layer's to release.
    if (!inBattle && level) level->release();
}

bool LayerMissionInfo::init() {
    if (!Layer::init()) return false;
    SaveLoadData::saveAll();
    eng::Node* root = showLayout(eng::DesignerLoader::createNode("cos/layer_mission_info.csb"));
    if (!root) return true;
    if (Kit::getRatio() == 1.333f) root->setScale(0.9f);
    eng::Node* board = root->getChildByName("Board");
    if (!board) return true;
    missionBoard = board->getChildByName("missionBoard");
    weaponBoard = board->getChildByName("weaponBoard");
    meleeBoard = board->getChildByName("meleeBoard");
    bootsBoard = board->getChildByName("bootsBoard");
    recommendBoard = board->getChildByName("recommendBoard");
    OverlayKit::attach(board, "closeBtn", this, &LayerMissionInfo::closeBtnCallBack);
    goButton = dynamic_cast<eng::ui::Button*>(
        OverlayKit::attach(board, "goBtn", this, &LayerMissionInfo::playBtnCallBack));
    if (auto* melee = dynamic_cast<eng::ui::Widget*>(meleeBoard)) {
        melee->setTouchEnabled(true);
        melee->addTouchEventListener(
            [this](eng::Ref* s, eng::ui::TouchEventType t) { meleeBoardCallBack(s, t); });
    }
    bindSlots(weaponBoard, [this](eng::Ref* s, eng::ui::TouchEventType t) { weaponBoardCallBack(s, t); });
    bindSlots(bootsBoard, [this](eng::Ref* s, eng::ui::TouchEventType t) { bootsBoardBtnCallBack(s, t); });
    eng::Node* bullets = board->getChildByName("bulletBoard");
    bulletLabel = bullets ? dynamic_cast<eng::ui::Text*>(bullets->getChildByName("note")) : nullptr;
    showBullets();
    OverlayKit::attach(bullets, "image", this, &LayerMissionInfo::bulletBtnCallBack);
    return true;
}

void LayerMissionInfo::onEnter() {
    Layer::onEnter();
    RkAdsManager::getInstance()->loadInterstitial("");
    showBanner();
    scheduleUpdate();
}

void LayerMissionInfo::update(float) {
    // Checked every frame, so a change of the saved stock shows up wherever it was made, while the
    // label is rewritten only when the number differs.
    if (SaveLoadData::loadNumberBullet(0) != shownBullets) showBullets();
}

void LayerMissionInfo::addToCurrentScene() {
    joinScene();
}

bool LayerMissionInfo::have(eng::Node* parent) {
    // Asked every frame by the battle: one name, built once.
    static const std::string kName = kPlace.name;
    return parent && parent->getChildByName(kName) != nullptr;
}

void LayerMissionInfo::loadInfo(Level* newLevel) {
    // Stored without a retain, while the destructor releases it outside a battle, so the caller
    // must give up a reference of its own. It is set first because the mission and recommendation
    // loaders read it.
    level = newLevel;
    loadMission();
    loadRecommend();
    loadWeapon();
    loadMelee();
    loadBoost();
}

void LayerMissionInfo::loadMission() {
    if (!level || !missionBoard) return;
    // Copied out so that the row callback carries the plain number and does not depend on the
    // level pointer, which go() may clear.
    const int id = level->levelId;
    Missions::buildList(missionBoard, *level, Missions::mainTextPause(*level), kRowStep, false,
                        [id](eng::Node* row, const std::string& text, const std::string& key) {
                            infoMission(row, text, id, key);
                        });
}

void LayerMissionInfo::loadRecommend() {
    auto* list =
        recommendBoard ? dynamic_cast<eng::ui::ListView*>(recommendBoard->getChildByName("list")) : nullptr;
    // The RefPtr keeps the template alive until the last clone has been made.
    eng::RefPtr<eng::ui::Widget> model = LoadoutKit::takeTemplate(list);
    if (!model || !level) return;
    const auto& tables = MyData::getInstance()->recommend;
    auto found = tables.find(Missions::mapVersion(level->levelId));
    if (found == tables.end()) return;
    long index = 0;
    for (DataRecommend* record : found->second) {
        if (!record) continue;
        eng::ui::Widget* row = model->clone();
        if (!row) continue;
        if (auto* image = dynamic_cast<eng::ui::ImageView*>(row->getChildByName("image")))
            image->loadTexture(record->image, eng::ui::TextureResType::PLIST);
        OverlayKit::setText(row, "note", record->note);
        if (eng::ui::Widget* button =
                OverlayKit::attach(row, "btn", this, &LayerMissionInfo::recommendBtnCallBack))
            button->setUserObject(record);
        // The index advances only for rows really inserted, so skipped records leave no gap in the
        // positions.
        list->insertCustomItem(row, index++);
    }
}

void LayerMissionInfo::loadWeapon() {
    MyData* data = MyData::getInstance();
    // Parses the pairs that slotListText wrote. The filler id "null" goes through the same lookup
    // as a real id, and its slot ends up hidden as long as no record bears that name.
    for (const auto& [index, id] :
         Kit::convertStrTo_int_string(SaveLoadData::loadWeaponSelected(1, ""), ",")) {
        if (!slotImage(weaponBoard, index)) continue;
        DataWeaponUpgrade* weapon = data->getDataWeaponUpgrade(id);
        // A gun needs both its records; a melee weapon or an unknown id leaves the slot empty.
        if (weapon && data->getDataWeaponDefault(id) && !isMeleeKey(id)) {
            gunSlots[index] = weapon;
            showSlot(weaponBoard, index, weapon->image);
        } else {
            hideSlot(weaponBoard, index);
        }
    }
}

void LayerMissionInfo::loadWeapon(DataWeaponUpgrade* weapon) {
    // The target is the slot last tapped, so weaponBoardCallBack must have stored its index before
    // a picker's choice arrives here.
    placeInSlot(gunSlots, weaponBoard, indexRangeWeapon, weapon);
}

void LayerMissionInfo::loadMelee() {
    MyData* data = MyData::getInstance();
    for (const auto& [index, id] :
         Kit::convertStrTo_int_string(SaveLoadData::loadWeaponSelected(2, ""), ",")) {
        if (!slotImage(meleeBoard, index)) continue;
        DataWeaponUpgrade* weapon = data->getDataWeaponUpgrade(id);
        // A weapon without its base record is no weapon, as an unknown id: the slot is shown empty.
        if (!weapon || !data->getDataWeaponDefault(id)) {
            hideSlot(meleeBoard, index);
            continue;
        }
        // A gun in the melee text is passed over without touching the slot, and the search goes on
        // with the next pair.
        if (!isMeleeKey(id)) continue;
        meleeWeapons.pushBack(weapon);
        showSlot(meleeBoard, index, weapon->image);
        // The first usable melee weapon ends the search; later pairs in the text are ignored.
        return;
    }
}

void LayerMissionInfo::loadMelee(DataWeaponUpgrade* weapon) {
    if (!weapon) return;
    // Emptied first, so that the vector holds exactly the chosen weapon, which is shown in slot 0.
    meleeWeapons.clear();
    meleeWeapons.pushBack(weapon);
    showSlot(meleeBoard, 0, weapon->image);
}

void LayerMissionInfo::loadBoost() {
    MyData* data = MyData::getInstance();
    for (const auto& [index, id] : Kit::convertStrTo_int_string(SaveLoadData::loadBoostSelected(""), ",")) {
        if (!slotImage(bootsBoard, index)) continue;
        DataBoots* boots = data->getDataBoost(id);
        // The bullet packs are no boost item.
        if (boots && boots->key != "bullet") {
            bootsSlots[index] = boots;
            showSlot(bootsBoard, index, boots->image);
        } else {
            hideSlot(bootsBoard, index);
        }
    }
}

void LayerMissionInfo::loadBoots(DataBoots* boots) {
    placeInSlot(bootsSlots, bootsBoard, indexBoots, boots);
}

// Writes index and id pairs, filling skipped indexes with "null": slots 0 = a and 3 = b become
// "0,a,1,null,2,null,3,b". The input must be in ascending order, as the map gives it, because next
// only moves forward. Empty slots after the last filled one are not written, no slots give an
// empty text, and an id must not contain a comma, since that separates the fields.
std::string LayerMissionInfo::slotListText(const std::vector<std::pair<int, std::string>>& filled) {
    std::string text;
    int next = 0;
    auto append = [&text](int index, const std::string& id) {
        text = text.empty() ? intToStr(index) + "," + id : text + "," + intToStr(index) + "," + id;
    };
    for (const auto& [index, id] : filled) {
        for (; next < index; ++next) append(next, "null");
        append(index, id);
        next = index + 1;
    }
    return text;
}

void LayerMissionInfo::saveWeapon() {
    // A table without entries leaves the earlier save as it is, whereas one holding only null
    // entries writes an empty text.
    if (!gunSlots.empty()) SaveLoadData::saveWeaponSelect(1, slotListText(filledSlots(gunSlots)));
    if (meleeWeapons.empty()) return;
    std::vector<std::pair<int, std::string>> melee;
    // The position in the vector becomes the slot index, so a single weapon is saved as index 0.
    for (DataWeaponUpgrade* weapon : meleeWeapons)
        melee.emplace_back(static_cast<int>(melee.size()), weapon->key);
    SaveLoadData::saveWeaponSelect(2, slotListText(melee));
}

void LayerMissionInfo::saveBoost() {
    if (!bootsSlots.empty()) SaveLoadData::saveBoostSelect(slotListText(filledSlots(bootsSlots)));
}

void LayerMissionInfo::showBullets() {
    // Remembering the number shown is what lets update() stay idle, also after the bullet pop-up
    // has called this on closing.
    shownBullets = SaveLoadData::loadNumberBullet(0);
    if (bulletLabel) bulletLabel->setString(intToStr(shownBullets));
}

void LayerMissionInfo::removeThis() {
    leaveNow();
}

// ---- buttons ----

void LayerMissionInfo::closeBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    // The closing flag lets only the first tap through and also makes go() return, so the layer
    // cannot be closed and started at once.
    if (type != eng::ui::TouchEventType::ENDED || closing) return;
    closing = true;
    OverlayKit::click();
    saveWeapon();
    saveBoost();
    SaveLoadData::saveAll();
    if (inBattle) {
        // The battle under it must not run on while the scene is being replaced.
        OverlayKit::stopBattle();
        if (LayerSelectLevel* map = LayerSelectLevel::create()) map->replaceScene();
        // Not removed here: the layer goes together with the scene that is being replaced.
        return;
    }
    removeThis();
}

void LayerMissionInfo::playBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    go();
}

void LayerMissionInfo::goBtnCallBack() {
    go();
}

void LayerMissionInfo::go() {
    hideBanner();
    OverlayKit::click();
    // This is the guard against a second start: the flag is set on the way out, and the button is
    // disabled once a battle has been launched.
    if (closing || (goButton && !goButton->isEnabled())) return;
    // A battle needs a gun and a melee weapon: slots tapped but left empty do not count.
    if (filledSlots(gunSlots).empty() || meleeWeapons.empty()) return;
    Factory::getInstance()->init();
    saveWeapon();
    saveBoost();
    SaveLoadData::saveAll();
    if (inBattle) {
        // Normally the parent is the battle itself; when the layer hangs elsewhere, the current
        // battle is used.
        auto* battle = dynamic_cast<LayerGamePlay*>(getParent());
        if (!battle) battle = LayerGamePlay::current();
        // Set before the battle starts, so that further taps on close or go are ignored from here
        // on.
        closing = true;
        // Holds an extra reference until the return, so this object outlives whatever start() and
        // leaveNow() do to its place in the scene.
        eng::RefPtr<LayerMissionInfo> keep(this);
        if (battle) battle->start();
        leaveNow();
        return;
    }
    LayerGamePlay* battle = LayerGamePlay::create();
    // Tested before the level is given away: on failure the layer still owns it and the button
    // stays enabled for another try.
    if (!battle) return;
    Level* handed = level;
    level = nullptr;  // the battle owns it from here
    battle->newGame(handed, false);
    battle->replaceScene();
    battle->start();
    // A tap during the change of scene would otherwise build a second battle, with the level
    // pointer already cleared.
    if (goButton) goButton->setEnabled(false);
}

void LayerMissionInfo::weaponBoardCallBack(eng::Ref* sender, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    const int index = slotIndexOf(sender);
    if (index < 0) return;
    // Must be set before the picker opens, since the one-argument loadWeapon reads it to know
    // which slot to fill.
    indexRangeWeapon = index;
    OverlayKit::click();
    // Null for an empty slot, so the picker is then opened with no current weapon.
    DataWeaponUpgrade* current = gunSlots[index].get();
    if (LayerSelectWeapon* picker = LayerSelectWeapon::create()) {
        picker->addToCurrentScene();
        // The 1 is the number guns are also loaded and saved under; the melee handler passes 2 in
        // the same way.
        picker->loadData(current, 1);
    }
}

void LayerMissionInfo::meleeBoardCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    DataWeaponUpgrade* current = meleeWeapons.empty() ? nullptr : meleeWeapons.at(0);
    if (LayerSelectWeapon* picker = LayerSelectWeapon::create()) {
        picker->addToCurrentScene();
        picker->loadData(current, 2);
    }
}

void LayerMissionInfo::bootsBoardBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    const int index = slotIndexOf(sender);
    if (index < 0) return;
    OverlayKit::click();
    // Plays the part for boosts that indexRangeWeapon plays for guns, and loadBoots reads it
    // later.
    indexBoots = index;
    DataBoots* current = bootsSlots[index].get();
    if (LayerSelectBoost* picker = LayerSelectBoost::create()) {
        picker->addToCurrentScene();
        picker->loadData(current);
    }
}

void LayerMissionInfo::bulletBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    if (LayerBuyBullet* packs = LayerBuyBullet::create()) packs->addToCurrentScene();
}

void LayerMissionInfo::recommendBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    auto* button = dynamic_cast<eng::Node*>(sender);
    auto* record = button ? dynamic_cast<DataRecommend*>(button->getUserObject()) : nullptr;
    LayerShop* shop = LayerShop::create();
    if (!shop) return;
    shop->addToCurrentScene();
    // The shop is already on screen by now, so a missing record or an unknown type leaves it on
    // whatever it shows when opened.
    if (!record) return;
    if (record->type == "character") {
        shop->loadCharacterUpgrade();
    } else if (record->type == "weapon") {
        shop->loadWeaponUpgrade();
    } else if (record->type == "boots") {
        shop->loadBootsData();
    } else if (record->type == "coin") {
        shop->loadBuyCoin();
    }
}
