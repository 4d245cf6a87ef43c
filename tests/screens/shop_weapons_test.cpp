// The shop's weapons and character tabs: a weapon unlocked with money, bought with coins (with its
// bullets) and upgraded step by step to "Max", with the shop's and the level map's labels following; the
// offer for every shortfall; the preview taking the touched weapon; the hero's statistics and their steps.
#include <gtest/gtest.h>

#include "battle/Player.h"
#include "battle/Weapon.h"
#include "core/DataCharacterUpgrade.h"
#include "core/DataPlayerDefault.h"
#include "core/DataWeaponUpgrade.h"
#include "core/MyData.h"
#include "core/SaveLoadData.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "screens/LayerNotEnoughCoin.h"
#include "screens/shop_fixture.h"

namespace {

// Drives the real shop opened over the level map and reads the results back from labels, saved
// values and sound counts. Each test seeds the saved state through bootToMap, opens the shop,
// finds a row by the data record behind it and taps within that row. Saved totals and the record
// tables are shared state, so a test that edits a table or a saved level does so before opening
// the shop whose rows should show it. The helpers turn a missing node into a value that no case
// expects, or into null.
class ShopWeaponsTest : public shoptest::ShopFixture {
protected:
    eng::Node* akRow() { return rowOf<DataWeaponUpgrade>(shop()->weaponPanel, "ak"); }

    // Gives -1 when the name is missing or belongs to another kind of node. The expected
    // percentages run from 0 to 100, so a lost bar fails the comparison instead of crashing.
    static float percentIn(eng::Node* row, const std::string& name) {
        auto* bar = dynamic_cast<eng::ui::LoadingBar*>(findBelow(row, name));
        return bar ? bar->getPercent() : -1;
    }

    static std::string iconIn(eng::Node* row) {
        auto* icon = dynamic_cast<eng::ui::ImageView*>(findBelow(row, "Image_1"));
        return icon ? icon->getImage().getName() : "<no icon>";
    }

    // Null when the name is missing or is not a button. The isEnabled checks dereference the
    // result at once, so pass only names that the row is known to have.
    static eng::ui::Button* buttonIn(eng::Node* row, const std::string& name) {
        return dynamic_cast<eng::ui::Button*>(findBelow(row, name));
    }

    // The offer on the scene, its amount label, and closes it at once.
    std::string takeOffer() {
        eng::Node* offer = runningScene()->getChildByName("LayerNotEnoughCoin");
        if (!offer) return "<no offer>";
        // The text is copied before the node is removed, because the label goes away together with
        // the offer.
        std::string amount = textOf(offer, "lbCoin");
        // Removing the offer keeps it from being found by the next case, which would otherwise
        // read an old amount.
        offer->removeFromParentAndCleanup(true);
        return amount;
    }
};

TEST_F(ShopWeaponsTest, UnlockBuyAndUpgradeToMaxWithTheLabelsFollowing) {
    bootToMap([] {
        SaveLoadData::saveCurrentShop(LayerShop::TAB_WEAPON);
        SaveLoadData::saveTotalMoney(5);
        // Exactly the purchase (4000) plus the three steps, 9600 in all, so the last upgrade
        // leaves 0 coins. The 5 money likewise just cover the unlock. A wrong charge anywhere
        // shows up as a wrong remainder or a refused tap.
        SaveLoadData::saveTotalCoin(4000 + 800 + 1600 + 3200);
    });
    ASSERT_NE(openShop(), nullptr);
    eng::Node* row = akRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(textOf(row, "name"), "AK");
    // What the row and the saved totals must be after a tap; the first entry is the row as built,
    // before any tap.
    struct Look {
        const char* what;
        const char* button;
        const char* price;
        const char* icon;  // "" hidden
        const char* gain;  // "" hidden
        const char* damage;
        float bar;
        int money, coins, bullets;
    };
    // Coins go 9600, 5600, 4800, 3200, 0 as 4000, 800, 1600 and 3200 are paid. The bar is the
    // level over three steps cut to a whole number: 1 of 3 gives 33, 2 of 3 gives 66. Only the
    // purchase adds bullets, 200 to 230.
    const Look looks[] = {
        {"built", "Unlock", "5", "bag_coin.png", "", "10", 0, 5, 9600, 200},
        {"unlocked", "Buy", "4000", "coin.png", "", "10", 0, 0, 9600, 200},
        {"bought", "Upgrade", "800", "coin.png", "1", "10", 0, 0, 5600, 230},
        {"step 1", "Upgrade", "1600", "coin.png", "1", "11", 33, 0, 4800, 230},
        {"step 2", "Upgrade", "3200", "coin.png", "2", "13", 66, 0, 3200, 230},
        {"step 3", "Max", "", "", "", "15", 100, 0, 0, 230},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.what);
        // The address tells the first entry apart, which works only because the loop takes its
        // entries by reference; a copy would never compare equal and the row would be tapped
        // before its first check.
        if (&look != &looks[0]) {
            // The count runs on across taps, so it is read just before each one and only the
            // difference is checked.
            const int sounds = plays("sfx/buy_success_2.mp3");
            tapInRow(buttonIn(row, "buyBtn"));
            EXPECT_EQ(plays("sfx/buy_success_2.mp3"), sounds + 1);
        }
        EXPECT_EQ(textOf(row, "btnTxt"), look.button);
        EXPECT_EQ(textOf(row, "price"), look.price);
        EXPECT_EQ(shownBelow(row, "Image_1"), *look.icon != '\0');
        // The picture is compared only while the icon shows; at "Max" there is no price and so no
        // currency to name.
        if (*look.icon) {
            EXPECT_EQ(iconIn(row), look.icon);
        }
        EXPECT_EQ(shownBelow(row, "damgeUpgrade"), *look.gain != '\0');
        EXPECT_EQ(shownBelow(row, "upgrade_text"), *look.gain != '\0');
        if (*look.gain) {
            EXPECT_EQ(textOf(row, "damgeUpgrade"), look.gain);
        }
        EXPECT_EQ(textOf(row, "damgeDefault"), look.damage);
        EXPECT_FLOAT_EQ(percentIn(row, "stateBar"), look.bar);
        EXPECT_EQ(SaveLoadData::loadTotalMoney(0), look.money);
        EXPECT_EQ(SaveLoadData::loadTotalCoin(0), look.coins);
        EXPECT_EQ(SaveLoadData::loadNumberBullet(0), look.bullets);
        EXPECT_EQ(shopMoney(), std::to_string(look.money));
        EXPECT_EQ(shopCoins(), std::to_string(look.coins));
        // The map's labels are read while the shop is still open, so the purchase itself has to
        // refresh them; updating them on closing would be too late.
        EXPECT_EQ(mapMoney(), std::to_string(look.money));
        EXPECT_EQ(mapCoins(), std::to_string(look.coins));
    }
    // The fallbacks passed here (false and 0) differ from the expected values, so these checks
    // pass only if the state was really stored.
    EXPECT_TRUE(SaveLoadData::canBuyWeapon("ak", false));
    EXPECT_TRUE(SaveLoadData::isBuyWeapon("ak", false));
    EXPECT_EQ(SaveLoadData::loadLevelUpgradeWeapon("ak", 0), 3);
    EXPECT_FALSE(buttonIn(row, "buyBtn")->isEnabled()) << "maxed during the visit";

    // Another tab and back: the row is as it was left.
    ASSERT_TRUE(driver.tap("LayerShop/layer_shop/Board/topBoard/coinBtn"));
    ASSERT_TRUE(driver.tap("LayerShop/layer_shop/Board/topBoard/weaponBtn"));
    // Compares the node itself, not just its text: switching tabs must keep the row rather than
    // build a new one.
    EXPECT_EQ(akRow(), row);
    EXPECT_EQ(textOf(row, "btnTxt"), "Max");

    // A new visit builds the row maxed with an enabled button that does nothing.
    shop()->removeThis();
    ASSERT_NE(openShop(), nullptr);
    // The old row belonged to the closed shop, so it has to be looked up again before use.
    row = akRow();
    EXPECT_EQ(textOf(row, "btnTxt"), "Max");
    EXPECT_TRUE(buttonIn(row, "buyBtn")->isEnabled());
    // Adding both counts catches either sound: a tap on a maxed row must neither succeed nor
    // click.
    const int sounds = plays("sfx/buy_success_2.mp3") + plays("sfx/sound_click.mp3");
    tapInRow(buttonIn(row, "buyBtn"));
    EXPECT_EQ(plays("sfx/buy_success_2.mp3") + plays("sfx/sound_click.mp3"), sounds);
    EXPECT_EQ(SaveLoadData::loadLevelUpgradeWeapon("ak", 0), 3);
}

// Tables and saved levels that do not fit each other: a stored level past the table's steps counts as the
// last step, a weapon without steps is full, a missing damage bonus counts 0, and a weapon without its base
// record gets no row. None of them reads past a list or pays for a step that is not there.
TEST_F(ShopWeaponsTest, LevelsAndTablesThatDoNotFitShowTheNearestState) {
    struct Case {
        const char* what;
        int level;
        std::vector<int> prices;
        std::vector<float> bonuses;
        const char* button;
        const char* price;
        const char* damage;
        float bar;
    };
    // Base damage is 10. Level 7 is held to step 3, giving 10 + 5 = 15. With one bonus and level
    // 2, the second bonus is missing and counts 0, so the damage stays 10, while the third price,
    // 3200, is still due and the bar shows 66.
    const Case cases[] = {
        {"level 7 of 3 steps", 7, {800, 1600, 3200}, {1, 3, 5}, "Max", "", "15", 100},
        {"no steps", 0, {}, {}, "Max", "", "10", 100},
        {"fewer bonuses than prices, level 2", 2, {800, 1600, 3200}, {1}, "Upgrade", "3200", "10", 66},
    };
    bootToMap([] {
        SaveLoadData::saveCurrentShop(LayerShop::TAB_WEAPON);
        SaveLoadData::saveTotalCoin(10000);
        SaveLoadData::saveCanBuyWeapon("ak", true);
        SaveLoadData::saveBuyWeapon("ak", true);
    });
    MyData* data = MyData::getInstance();
    DataWeaponUpgrade* ak = nullptr;
    for (DataWeaponUpgrade* record : data->weaponUpgrades)
        if (record->key == "ak") ak = record;
    ASSERT_NE(ak, nullptr);
    // A record without a base record, listed first.
    auto* ghost = new DataWeaponUpgrade();
    ghost->key = "ghost";
    ghost->coinUpgrade = {1};
    ghost->damgeUpgrade = {1};
    // Being first in the list, the skipped record also shows that the rows after it are still
    // built.
    data->weaponUpgrades.insert(0, ghost);
    // Gives up the reference from new; the list holds its own. Releasing before the insert would
    // destroy the record.
    ghost->release();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tables and the level are set while no shop is open, because the row takes its state
        // from them as it is built.
        ak->coinUpgrade = c.prices;
        ak->damgeUpgrade = c.bonuses;
        SaveLoadData::saveLevelUpgradeWeapon("ak", c.level);
        ASSERT_NE(openShop(), nullptr);
        EXPECT_EQ(rowOf<DataWeaponUpgrade>(shop()->weaponPanel, "ghost"), nullptr);
        // One row fewer than there are records: the ghost is left out and nothing else is.
        EXPECT_EQ(listOf(shop()->weaponPanel)->getItems().size(), data->weaponUpgrades.size() - 1);
        eng::Node* row = akRow();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(textOf(row, "btnTxt"), c.button);
        EXPECT_EQ(textOf(row, "price"), c.price);
        EXPECT_EQ(textOf(row, "damgeDefault"), c.damage);
        EXPECT_FLOAT_EQ(percentIn(row, "stateBar"), c.bar);
        const int coins = SaveLoadData::loadTotalCoin(0);
        tapInRow(buttonIn(row, "buyBtn"));
        const bool upgrades = std::string(c.button) == "Upgrade";
        // Only the third case can pay: it stands at level 2, so the price at index 2 is taken. The
        // maxed cases must leave the coins alone.
        EXPECT_EQ(SaveLoadData::loadTotalCoin(0), upgrades ? coins - 3200 : coins);
        if (upgrades) {
            EXPECT_EQ(textOf(row, "btnTxt"), "Max");
            EXPECT_EQ(textOf(row, "damgeDefault"), "10");
        }
        shop()->removeThis();
    }
}

TEST_F(ShopWeaponsTest, EveryShortfallOpensTheOfferAndChangesNothing) {
    // The offer is the smallest pack that covers the shortfall, not the full price. Buying at 4000
    // with 1000 coins lacks 3000, which 2000 does not cover, so 12000 is shown. The last step at
    // 3200 with 1600 coins lacks 1600, and 2000 is enough.
    struct Case {
        const char* what;
        bool offered, owned;
        int level, money, coins;
        const char* offer;  // the pack amount shown
    };
    // Money packs 10 and 50; coin packs 2000, 12000 and 30000.
    const Case cases[] = {
        {"unlock short of 3 money", false, false, 0, 2, 0, "10"},
        {"buy short of 3000 coins", true, false, 0, 0, 1000, "12000"},
        {"upgrade short of 1600 coins", true, true, 2, 0, 1600, "2000"},
    };
    bootToMap([] { SaveLoadData::saveCurrentShop(LayerShop::TAB_WEAPON); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All five saved values are written anew, so no case depends on what the one before it
        // left.
        SaveLoadData::saveCanBuyWeapon("ak", c.offered);
        SaveLoadData::saveBuyWeapon("ak", c.owned);
        SaveLoadData::saveLevelUpgradeWeapon("ak", c.level);
        SaveLoadData::saveTotalMoney(c.money);
        SaveLoadData::saveTotalCoin(c.coins);
        ASSERT_NE(openShop(), nullptr);
        const int clicks = plays("sfx/sound_click.mp3");
        tapInRow(buttonIn(akRow(), "buyBtn"));
        EXPECT_EQ(plays("sfx/sound_click.mp3"), clicks + 1);
        EXPECT_EQ(takeOffer(), c.offer);
        EXPECT_EQ(SaveLoadData::canBuyWeapon("ak", false), c.offered);
        EXPECT_EQ(SaveLoadData::isBuyWeapon("ak", false), c.owned);
        EXPECT_EQ(SaveLoadData::loadLevelUpgradeWeapon("ak", 0), c.level);
        EXPECT_EQ(SaveLoadData::loadTotalMoney(0), c.money);
        EXPECT_EQ(SaveLoadData::loadTotalCoin(0), c.coins);
        shop()->removeThis();
        frames(1);
    }
}

TEST_F(ShopWeaponsTest, TouchingARowPutsItsWeaponInThePreviewsHand) {
    bootToMap([] { SaveLoadData::saveCurrentShop(LayerShop::TAB_WEAPON); });
    LayerShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->player, nullptr);
    eng::Node* hero = shop->avatarNode->getChildByName("Player");
    ASSERT_EQ(hero, shop->player->node);
    EXPECT_FLOAT_EQ(hero->getScaleX(), -1);
    // The preview hero has no battle behind it, so changing its weapon must work with a null game.
    EXPECT_EQ(shop->player->game, nullptr);
    for (const char* key : {"ak", "katana", "bazooka"}) {
        SCOPED_TRACE(key);
        const int sounds = plays("sfx/switch_gun.mp3");
        // Taps the name label and not the buy button, so the touch selects the weapon without
        // trying to pay for it.
        tapInRow(findBelow(rowOf<DataWeaponUpgrade>(shop->weaponPanel, key), "name"));
        EXPECT_EQ(plays("sfx/switch_gun.mp3"), sounds + 1);
        ASSERT_NE(shop->player->weapon, nullptr);
        EXPECT_EQ(shop->player->weapon->key, key) << "whatever the weapon's state";
    }
}

TEST_F(ShopWeaponsTest, SpeedStepsShowTenfoldValuesAndGainsUpToMax) {
    bootToMap([] {
        SaveLoadData::saveCurrentShop(LayerShop::TAB_CHARACTER);
        SaveLoadData::saveTotalMoney(6);
    });
    MyData* data = MyData::getInstance();
    // Loads the records early so that they can be edited before the shop opens. Opening must keep
    // these same objects, since the row is found below by comparing its button's user object with
    // this pointer.
    data->loadDataCharacterUpgrade();
    DataCharacterUpgrade* speed = data->getDataCharactreUpgrade("speed");
    ASSERT_NE(speed, nullptr);
    speed->coinUpgrade = {2, 4};
    // Totals over the base, not increments: from 3, the steps give 3.5 and then 4.0, shown tenfold
    // as 35 and 40.
    speed->valueUpgrade = {0.5f, 1.0f};
    data->getDataPlayerDefault("player1")->move_normal = 3;
    LayerShop* shop = openShop();
    ASSERT_NE(shop, nullptr);

    eng::Node* row = nullptr;
    std::vector<float> rowsY;
    for (eng::Node* child : shop->characterPanel->getChildByName("panel")->getChildren()) {
        eng::Node* button = child->getChildByName("upgradeBtn");
        // Children without an upgrade button are not statistic rows and are passed over.
        if (!button) continue;
        // Heights are gathered in child order, so the comparison below fixes the number and order
        // of the rows as well as their spacing.
        rowsY.push_back(child->getPositionY());
        if (button->getUserObject() == speed) row = child;
    }
    ASSERT_NE(row, nullptr);
    // Three records: the pitch is the row's height (110) times one, plus 10.
    EXPECT_EQ(rowsY, (std::vector<float>{0, 120, 240}));
    EXPECT_EQ(findBelow(row, "stateBar")->getColor(), eng::Color3B(0, 156, 255));
    struct Look {
        const char* value;
        const char* gain;  // "" hidden
        const char* price;
        const char* note;  // the button's label
        float bar;
        int money;
    };
    // Money goes 6, 4, 0 as 2 and 4 are paid, and with two steps each one moves the bar by 50.
    const Look looks[] = {
        {"30", "5", "2", "Upgrade", 0, 6}, {"35", "5", "4", "Upgrade", 50, 4}, {"40", "", "", "Max", 100, 0}};
    for (const Look& look : looks) {
        SCOPED_TRACE(look.value);
        if (&look != &looks[0]) tapInRow(buttonIn(row, "upgradeBtn"));
        EXPECT_EQ(textOf(row, "damgeDefault"), look.value);
        EXPECT_EQ(shownBelow(row, "damgeUpgrade"), *look.gain != '\0');
        if (*look.gain) {
            EXPECT_EQ(textOf(row, "damgeUpgrade"), look.gain);
        }
        EXPECT_EQ(textOf(row, "coinValue"), look.price);
        EXPECT_EQ(textOf(row, "note_1"), look.note);
        EXPECT_FLOAT_EQ(percentIn(row, "stateBar"), look.bar);
        EXPECT_EQ(SaveLoadData::loadTotalMoney(0), look.money);
        EXPECT_EQ(shopMoney(), std::to_string(look.money));
        EXPECT_EQ(mapMoney(), std::to_string(look.money));
    }
    EXPECT_EQ(SaveLoadData::loadLevelUpgradeCharacter("speed", 0), 2);
    EXPECT_FALSE(buttonIn(row, "upgradeBtn")->isEnabled());
}

TEST_F(ShopWeaponsTest, StatisticUpgradeCreditsItsAchievementAndShortMoneyOpensTheOffer) {
    bootToMap([] {
        SaveLoadData::saveCurrentShop(LayerShop::TAB_CHARACTER);
        SaveLoadData::saveTotalMoney(3);
        // The first two achievements claimed: "hero_hp" (the fifth) is among the three examined.
        SaveLoadData::saveAchievementComplete(1, true);
        SaveLoadData::saveAchievementComplete(2, true);
    });
    LayerShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    DataCharacterUpgrade* hp = MyData::getInstance()->getDataCharactreUpgrade("hp");
    eng::Node* row = nullptr;
    for (eng::Node* child : shop->characterPanel->getChildByName("panel")->getChildren()) {
        eng::Node* button = child->getChildByName("upgradeBtn");
        // The record attached to the button identifies the row, so the lookup depends on neither
        // its position nor its text.
        if (button && button->getUserObject() == hp) row = child;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(textOf(row, "damgeDefault"), "100");
    EXPECT_EQ(textOf(row, "damgeUpgrade"), "20");
    tapInRow(buttonIn(row, "upgradeBtn"));  // 2 money
    // Read with fallback 0, so the 1 can only come from the upgrade just paid for.
    EXPECT_EQ(SaveLoadData::loadAchievementCollect(5, 0), 1);
    EXPECT_EQ(textOf(row, "damgeDefault"), "120");
    EXPECT_EQ(SaveLoadData::loadTotalMoney(0), 1);
    // Taken after the paid upgrade, so that only the refused tap is measured.
    const int clicks = plays("sfx/sound_click.mp3");
    tapInRow(buttonIn(row, "upgradeBtn"));  // 4 money: short of 3
    EXPECT_EQ(plays("sfx/sound_click.mp3"), clicks + 1);
    EXPECT_EQ(takeOffer(), "10");
    EXPECT_EQ(SaveLoadData::loadTotalMoney(0), 1);
    EXPECT_EQ(SaveLoadData::loadLevelUpgradeCharacter("hp", 0), 1);
    // The refused upgrade must not count towards the achievement: the credit follows a paid step,
    // not a tap.
    EXPECT_EQ(SaveLoadData::loadAchievementCollect(5, 0), 1);
}

}  // namespace
