// The shop's weapons and character tabs: their rows, purchases and upgrades, and the preview's weapon.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "battle/Player.h"
#include "core/DataCharacterUpgrade.h"
#include "core/DataPlayerDefault.h"
#include "core/DataWeaponDefault.h"
#include "core/DataWeaponUpgrade.h"
#include "core/Factory.h"
#include "core/Kit.h"
#include "core/MyData.h"
#include "core/OverlayKit.h"
#include "core/SaveLoadData.h"
#include "core/Sound.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "screens/LayerAchievement.h"
#include "screens/LayerShop.h"
#include "screens/LoadoutKit.h"

namespace {

// Fills the shop's weapon and character tabs from upgrade records and saved progress, then handles
// the presses on their rows. The build methods attach a record to the row's button, and the press
// callbacks read it back from there, so the row and the record travel together. Nothing about a
// purchase is kept on screen: a callback reads the saved flags and level again, takes the payment,
// saves the new state and only then redraws the row. The helpers in the unnamed namespace turn a
// level into text, bar and price, and both building and upgrading use them so that the two show
// the same figures.
const char* const kWeaponFile = "cos/shop_weapon_update.csb";
const char* const kCharacterFile = "shop_character_upgrade.csb";

// A step's value, 0 past the end of the list (a table with fewer bonuses than prices).
float stepValue(const std::vector<float>& values, int index) {
    // The lower bound matters as well: showStatValues asks for index level - 1 at level 0, and the
    // 0 returned for -1 makes the first step's gain the whole first bonus.
    return index >= 0 && index < static_cast<int>(values.size()) ? values[index] : 0.0f;
}

// The stored level of a record with n steps, kept within 0..n (a table may have shrunk since).
int clampLevel(int level, int steps) {
    // With 5 steps a stored 7 becomes 5 and a stored -1 becomes 0. Callers rely on this before
    // they use the level as an index into the prices.
    return std::max(0, std::min(level, steps));
}

// Integer percent of the steps taken; a record without steps is full.
float barPercent(int level, int steps) {
    // The division is done on integers, so level 1 of 3 gives 33 and level 2 gives 66; level 3
    // still reaches exactly 100. The test for zero steps also prevents a division by zero.
    return steps > 0 ? static_cast<float>(level * 100 / steps) : 100.0f;
}

// Rounds where the weapon figures truncate: 12.7 becomes "13" here but 12 in weaponDamage.
std::string roundedOf(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

void setPercent(eng::Node* row, const char* name, float percent) {
    // A child that is missing or of another type fails the cast, and the row simply keeps its
    // look.
    if (auto* bar = dynamic_cast<eng::ui::LoadingBar*>(LoadoutKit::childNamed(row, name)))
        bar->setPercent(percent);
}

void setFrame(eng::Node* row, const char* name, const std::string& frame) {
    eng::Node* node = LoadoutKit::childNamed(row, name);
    // The picture may be a panel's background or an image view, and the two take a new frame
    // through different calls. PLIST means the name is that of a frame in a loaded sheet, not of a
    // file on disk.
    if (auto* layout = dynamic_cast<eng::ui::Layout*>(node)) {
        layout->setBackGroundImage(frame, eng::ui::TextureResType::PLIST);
    } else if (auto* image = dynamic_cast<eng::ui::ImageView*>(node)) {
        image->loadTexture(frame, eng::ui::TextureResType::PLIST);
    }
}

// The damage shown at level L: the base, plus the bonus of step L (truncated before it is added).
int weaponDamage(const DataWeaponDefault* base, const DataWeaponUpgrade* record, int level) {
    // Level 0 has no step behind it, so the base stands alone and the record is not read.
    if (level <= 0) return static_cast<int>(base->max_damge);
    // Bonuses are totals for their level, not increments, so only one is added. With a base of 30
    // and bonuses 5 and 12.7, level 1 shows 35 and level 2 shows 30 + 12 = 42.
    return static_cast<int>(base->max_damge + static_cast<int>(stepValue(record->damgeUpgrade, level - 1)));
}

// The gain of the step after level L.
int weaponGain(const DataWeaponUpgrade* record, int level) {
    if (level <= 0) return static_cast<int>(stepValue(record->damgeUpgrade, 0));
    // Because the bonuses are totals, the gain is the difference of two neighbours: with 5 and
    // 12.7, level 1 offers 7.7, shown as 7.
    return static_cast<int>(stepValue(record->damgeUpgrade, level) -
                            stepValue(record->damgeUpgrade, level - 1));
}

// The "Max" look of a weapon row.
void showWeaponMax(eng::Node* row) {
    // Changes labels and visibility only. The damage, the bar and the button's enabled state are
    // left to the caller.
    LoadoutKit::setText(row, "price", "");
    LoadoutKit::setText(row, "btnTxt", "Max");
    LoadoutKit::setVisible(row, "Image_1", false);
    LoadoutKit::setVisible(row, "upgrade_text", false);
    LoadoutKit::setVisible(row, "damgeUpgrade", false);
}

// The "Buy" look of a weapon row.
void showWeaponBuy(eng::Node* row, const DataWeaponUpgrade* record) {
    // Used both when the tab is built and right after an unlock. The icon has to be set here
    // because the row showed "bag_coin.png" while the weapon was locked.
    LoadoutKit::setText(row, "price", OverlayKit::number(record->coinBuy));
    LoadoutKit::setText(row, "btnTxt", "Buy");
    setFrame(row, "Image_1", "coin.png");
    LoadoutKit::setVisible(row, "upgrade_text", false);
    LoadoutKit::setVisible(row, "damgeUpgrade", false);
}

// How a statistic is displayed: the hero's starting value, a multiplier applied just before
// rounding, and a bar colour that counts only when coloured is true.
struct StatLook {
    float base;
    float factor;
    bool coloured;
    eng::Color3B colour;
};

StatLook statLook(const std::string& key, const DataPlayerDefault* hero) {
    // Without a hero record the base is 0 and the row then shows the bonuses alone.
    if (key == "hp") return {hero ? hero->hp : 0, 1, true, eng::Color3B(255, 131, 0)};
    if (key == "damge") return {hero ? hero->damge : 0, 1, true, eng::Color3B(15, 255, 0)};
    // Speed is shown at ten times its stored value, so that steps smaller than one survive the
    // rounding to whole numbers.
    if (key == "speed") return {hero ? hero->move_normal : 0, 10, true, eng::Color3B(0, 156, 255)};
    return {0, 1, false, eng::Color3B::WHITE};
}

// The value and gain labels of a statistic's row at level L of n steps.
void showStatValues(eng::Node* row, const DataCharacterUpgrade* record, const StatLook& look, int level,
                    int steps) {
    // The factor applies to the sum and to the gain alike. For a speed of 1.5 with bonuses 0.2 and
    // 0.5, level 1 shows (1.5 + 0.2) * 10 = 17 and a gain of 0.3 * 10 = 3.
    const float value = level > 0 ? look.base + stepValue(record->valueUpgrade, level - 1) : look.base;
    LoadoutKit::setText(row, "damgeDefault", roundedOf(value * look.factor));
    eng::Node* gain = LoadoutKit::childNamed(row, "damgeUpgrade");
    // At the last step there is no next bonus to subtract from, so the gain is hidden before it
    // would be computed.
    if (level >= steps) {
        if (gain) gain->setVisible(false);
        return;
    }
    const float step = stepValue(record->valueUpgrade, level) - stepValue(record->valueUpgrade, level - 1);
    LoadoutKit::setText(row, "damgeUpgrade", roundedOf(step * look.factor));
    if (gain) gain->setVisible(true);
}

// The price and button of a statistic's row at level L of n steps.
void showStatPrice(eng::Node* row, const DataCharacterUpgrade* record, int level, int steps) {
    setPercent(row, "stateBar", barPercent(level, steps));
    // The level must already be clamped: this test covers the upper end of the index, and nothing
    // here covers a negative one.
    if (level < steps) {
        LoadoutKit::setText(row, "coinValue", OverlayKit::number(record->coinUpgrade[level]));
        return;
    }
    LoadoutKit::setText(row, "coinValue", "");
    if (auto* button = dynamic_cast<eng::ui::Button*>(LoadoutKit::childNamed(row, "upgradeBtn"))) {
        // The disabled state is also what upgradeCharacterBtnCallBack tests first. "note_1" is
        // looked up under the button, not under the row.
        button->setEnabled(false);
        LoadoutKit::setText(button, "note_1", "Max");
    }
}

}  // namespace

// ---- weapons ----

void LayerShop::buildWeaponPanel() {
    // A weapon moves through four looks, decided below by two saved flags and the level: Unlock
    // (paid in money), Buy (coins), Upgrade (coins, once for each step) and Max.
    MyData* data = MyData::getInstance();
    data->loadDataWeaponUpgrade();
    ListRows rows = addListPanel(kWeaponFile, weaponPanel);
    if (!rows.model) return;
    for (DataWeaponUpgrade* record : data->weaponUpgrades) {
        DataWeaponDefault* base = data->getDataWeaponDefault(record->key);
        // A weapon without its base record cannot be shown or carried: no row.
        if (!base) continue;
        eng::ui::Widget* row = rows.add();
        const int steps = static_cast<int>(record->coinUpgrade.size());
        const int level = clampLevel(SaveLoadData::loadLevelUpgradeWeapon(record->key, 0), steps);
        setFrame(row, "image", record->image);
        // weaponSelectBtnCallBack finds the weapon through this object on the row, while the buy
        // button gets the record through bindRowButton.
        row->setUserObject(record);
        if (eng::Node* image = LoadoutKit::childNamed(row, "image")) image->setUserObject(record);
        bindRowButton(row, "buyBtn", record, &LayerShop::upgradeWeaponBtnCallBack);
        // The row itself takes touches, so that a tap on it changes the preview without buying
        // anything.
        row->setTouchEnabled(true);
        row->addTouchEventListener(
            [this](eng::Ref* s, eng::ui::TouchEventType t) { weaponSelectBtnCallBack(s, t); });
        LoadoutKit::setText(row, "name", record->name);
        setPercent(row, "stateBar", barPercent(level, steps));
        LoadoutKit::setText(row, "damgeDefault", OverlayKit::number(weaponDamage(base, record, level)));
        // The unlock flag is tested before the bought flag, in the same order as in
        // upgradeWeaponBtnCallBack. The two must agree, or the label would promise another action
        // than the press performs.
        if (!SaveLoadData::canBuyWeapon(record->key, false)) {
            LoadoutKit::setText(row, "price", OverlayKit::number(record->moneyBuy));
            LoadoutKit::setText(row, "btnTxt", "Unlock");
            setFrame(row, "Image_1", "bag_coin.png");
            LoadoutKit::setVisible(row, "upgrade_text", false);
            LoadoutKit::setVisible(row, "damgeUpgrade", false);
        } else if (!SaveLoadData::isBuyWeapon(record->key, false)) {
            showWeaponBuy(row, record);
        } else if (level < steps) {
            LoadoutKit::setText(row, "price", OverlayKit::number(record->coinUpgrade[level]));
            LoadoutKit::setText(row, "btnTxt", "Upgrade");
            LoadoutKit::setVisible(row, "upgrade_text", true);
            LoadoutKit::setVisible(row, "damgeUpgrade", true);
            LoadoutKit::setText(row, "damgeUpgrade", OverlayKit::number(weaponGain(record, level)));
        } else {
            // Built at the last step: the button stays enabled and does nothing.
            showWeaponMax(row);
        }
    }
}

void LayerShop::upgradeWeaponBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type) {
    // A press advances the weapon by one stage at most, since the unlock and buy branches return
    // before the next one is looked at.
    if (type != eng::ui::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    auto* record = button ? dynamic_cast<DataWeaponUpgrade*>(button->getUserObject()) : nullptr;
    if (!record || !button->isEnabled()) return;
    // The row is taken to be the button's direct parent; if the layout nested the button deeper,
    // the labels below would be searched for in the wrong node.
    eng::Node* row = button->getParent();
    const std::string& key = record->key;
    if (!SaveLoadData::canBuyWeapon(key, false)) {
        // The first argument picks the currency: true for money, false for coins. Payment comes
        // before saving, so a refused payment leaves the flag and the row as they were.
        if (!LoadoutKit::pay(true, record->moneyBuy, moneyLabel)) return;
        SaveLoadData::saveCanBuyWeapon(key, true);
        showWeaponBuy(row, record);
        LoadoutKit::purchased();
        return;
    }
    if (!SaveLoadData::isBuyWeapon(key, false)) {
        if (!LoadoutKit::pay(false, record->coinBuy, coinLabel)) return;
        SaveLoadData::saveBuyWeapon(key, true);
        // A weapon without steps goes straight to Max, which also keeps coinUpgrade[0] from being
        // read on an empty list.
        if (record->coinUpgrade.empty()) {
            showWeaponMax(row);
        } else {
            LoadoutKit::setText(row, "price", OverlayKit::number(record->coinUpgrade[0]));
            LoadoutKit::setText(row, "damgeUpgrade", OverlayKit::number(weaponGain(record, 0)));
            LoadoutKit::setVisible(row, "upgrade_text", true);
            LoadoutKit::setVisible(row, "damgeUpgrade", true);
            LoadoutKit::setText(row, "btnTxt", "Upgrade");
        }
        // Buying adds the weapon's bullets to the one saved bullet count: 40 saved and 30 with the
        // weapon make 70. Later upgrades add none.
        if (const DataWeaponDefault* base = MyData::getInstance()->getDataWeaponDefault(key)) {
            SaveLoadData::saveNumberBullet(
                static_cast<int>(SaveLoadData::loadNumberBullet(0) + base->number_bullet));
        }
        LoadoutKit::purchased();
        return;
    }
    const int steps = static_cast<int>(record->coinUpgrade.size());
    const int level = clampLevel(SaveLoadData::loadLevelUpgradeWeapon(key, 0), steps);
    // This makes the still enabled button of a row built at Max harmless, and it keeps the price
    // index below in range.
    if (level >= steps) return;
    // The price at index level buys the step to level + 1: at level 2 the press pays
    // coinUpgrade[2] and saves 3.
    if (!LoadoutKit::pay(false, record->coinUpgrade[level], coinLabel)) return;
    SaveLoadData::saveLevelUpgradeWeapon(key, level + 1);
    setPercent(row, "stateBar", barPercent(level + 1, steps));
    if (const DataWeaponDefault* base = MyData::getInstance()->getDataWeaponDefault(key))
        LoadoutKit::setText(row, "damgeDefault", OverlayKit::number(weaponDamage(base, record, level + 1)));
    // The labels now describe the step after the one just bought, hence level + 1 for both price
    // and gain.
    if (level + 1 < steps) {
        LoadoutKit::setText(row, "price", OverlayKit::number(record->coinUpgrade[level + 1]));
        LoadoutKit::setText(row, "damgeUpgrade", OverlayKit::number(weaponGain(record, level + 1)));
    } else {
        showWeaponMax(row);
        button->setEnabled(false);
    }
    LoadoutKit::purchased();
}

void LayerShop::weaponSelectBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    auto* row = dynamic_cast<eng::Node*>(sender);
    auto* record = row ? dynamic_cast<DataWeaponUpgrade*>(row->getUserObject()) : nullptr;
    if (!record) return;
    Sound::getInstance()->PlaySoundEffect("sfx/switch_gun.mp3", false);
    // Neither saved flag is checked, so a locked weapon can be previewed too. Without a preview
    // player only the sound is heard.
    if (player) player->setWeapon(record->key);
}

// ---- character ----

void LayerShop::buildCharacterPanel() {
    if (!dataNode) return;
    eng::Node* root = Factory::getInstance()->getNode(kCharacterFile);
    if (!root) return;
    // The node has to leave any parent it has before dataNode can take it; false keeps its actions
    // and callbacks.
    root->removeFromParentAndCleanup(false);
    characterPanel = root;
    eng::Node* panel = root->getChildByName("panel");
    const float ratio = Kit::getRatio();
    float shift = 0;
    // The ratios are compared exactly, so a branch is taken only when getRatio returns that very
    // float value; otherwise the layout stays as designed.
    if (ratio == 1.5f) {
        LoadoutKit::setVisible(panel, "Image_4", false);
        LoadoutKit::setVisible(panel, "freeCoin", false);
    } else if (ratio == 1.666f) {
        shift = 20;
    } else if (ratio == 1.6f) {
        shift = 25;
        for (const char* name : {"Image_4", "freeCoin"}) {
            // These two nodes move 20 inside the panel and then 25 more with the root below.
            if (eng::Node* node = panel ? panel->getChildByName(name) : nullptr)
                node->setPositionX(node->getPositionX() - 20);
        }
    }
    root->setPositionX(root->getPositionX() - shift);
    dataNode->addChild(root);
    if (!panel) return;
    addFreeCoin(panel->getChildByName("freeCoin"));

    auto* model = dynamic_cast<eng::ui::Widget*>(panel->getChildByName("item"));
    if (!model) return;
    // Taking the model out of the panel could drop its last reference. The retain with autorelease
    // keeps it alive while the loop clones it and lets it go afterwards.
    model->retain();
    model->autorelease();
    model->removeFromParent();
    MyData* data = MyData::getInstance();
    data->loadDataCharacterUpgrade();
    const DataPlayerDefault* hero = data->getDataPlayerDefault("player1");
    const int count = static_cast<int>(data->characterUpgrades.size());
    // The halving is an integer division: three records give 1, so the rows start at 0, at one
    // height plus 10, and at twice that.
    const float pitch = model->getContentSize().height * (count / 2) + 10;
    int i = 0;
    for (DataCharacterUpgrade* record : data->characterUpgrades) {
        eng::ui::Widget* row = model->clone();
        row->setPosition(eng::Vec2(0, i * pitch));
        panel->addChild(row);
        ++i;
        bindRowButton(row, "upgradeBtn", record, &LayerShop::upgradeCharacterBtnCallBack);
        LoadoutKit::setText(row, "nameText", record->name);
        setFrame(row, "icon", record->image);
        const StatLook look = statLook(record->key, hero);
        if (look.coloured) {
            if (eng::Node* bar = LoadoutKit::childNamed(row, "stateBar")) bar->setColor(look.colour);
        }
        const int steps = static_cast<int>(record->coinUpgrade.size());
        const int level = clampLevel(SaveLoadData::loadLevelUpgradeCharacter(record->key, 0), steps);
        showStatPrice(row, record, level, steps);
        showStatValues(row, record, look, level, steps);
    }
}

void LayerShop::upgradeCharacterBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    auto* record = button ? dynamic_cast<DataCharacterUpgrade*>(button->getUserObject()) : nullptr;
    if (!record || !button->isEnabled()) return;
    const int steps = static_cast<int>(record->coinUpgrade.size());
    const int level = clampLevel(SaveLoadData::loadLevelUpgradeCharacter(record->key, 0), steps);
    // A finished statistic must stop here, before the price list is indexed at its size.
    if (level >= steps) return;
    // Statistics are paid in money, unlike weapon upgrades, which take coins.
    if (!LoadoutKit::pay(true, record->coinUpgrade[level], moneyLabel)) return;
    SaveLoadData::saveLevelUpgradeCharacter(record->key, level + 1);
    // The achievement's name is built from the record's key, so "hp" credits "hero_hp"; renaming a
    // key would break that link.
    LayerAchievement::creditAchievement("hero_" + record->key);
    eng::Node* row = button->getParent();
    const StatLook look = statLook(record->key, MyData::getInstance()->getDataPlayerDefault("player1"));
    // The same helpers as in buildCharacterPanel redraw the row; at the last step they also
    // disable the button and hide the gain.
    showStatPrice(row, record, level + 1, steps);
    showStatValues(row, record, look, level + 1, steps);
    LoadoutKit::purchased();
}
