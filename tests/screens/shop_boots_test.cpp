// The shop's boots and coin tabs: the rows of a fresh game, a boost item bought silently, a bullet pack
// bought with its sound and every bullet row following, the offer for a shortfall, and the coin packs'
// buttons, which only click.
#include <gtest/gtest.h>

#include "core/DataBoots.h"
#include "core/DataCoinDefault.h"
#include "core/MyData.h"
#include "core/SaveLoadData.h"
#include "screens/shop_fixture.h"

namespace {

class ShopBootsTest : public shoptest::ShopFixture {
protected:
    // Finds the row by the DataBoots record attached to it, not by its label. Both bullet packs
    // share the key "bullet", so n picks between them: 0 gives the 100-bullet pack, 1 the
    // 500-bullet pack. Returns null when the panel has no list or holds no such row.
    eng::Node* bootsRow(const std::string& key, int n = 0) {
        return rowOf<DataBoots>(shop()->bootsPanel, key, n);
    }
    // The tap goes through tapInRow, which scrolls the row into view first, so rows below the
    // visible part of the list can be bought too.
    void buy(eng::Node* row) { tapInRow(findBelow(row, "buyBtn")); }
};

TEST_F(ShopBootsTest, AFreshGameShowsTheBulletFloorAndEmptyItemCounts) {
    // Only the shield gets a stored count, so a blank count and a filled one are both covered
    // below.
    bootToMap([] { SaveLoadData::saveItem("boost_invi", 2); });
    ASSERT_NE(openShop(), nullptr);
    struct Row {
        const char* key;
        int n;
        const char* name;
        const char* value;
        const char* price;
        const char* count;
    };
    // The last column is what the player owns, not the pack size: an item never bought shows a
    // blank instead of "0", and both bullet rows show the same 200 bullets of a fresh game.
    const Row rows[] = {{"boost_health", 0, "First aid", "50", "300", ""},
                        {"boost_invi", 0, "Shield", "8", "500", "2"},
                        {"bullet", 0, "Ammo box", "100", "50", "200"},
                        {"bullet", 1, "Ammo crate", "500", "200", "200"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        eng::Node* item = bootsRow(row.key, row.n);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(textOf(item, "name"), row.name);
        EXPECT_EQ(textOf(item, "valueText"), row.value);
        EXPECT_EQ(textOf(item, "coinValue"), row.price);
        EXPECT_EQ(textOf(item, "numberTxt"), row.count);
    }
    // Comparing sizes catches extra or missing rows that the four lookups above would not notice.
    EXPECT_EQ(shoptest::ShopFixture::listOf(shop()->bootsPanel)->getItems().size(),
              MyData::getInstance()->boots.size());
}

TEST_F(ShopBootsTest, ValuesAreShownAsWholeNumbers) {
    bootToMap();
    // Changed before the shop opens, so the row's label is made from the new value. 2.7 has to
    // read "2": the fraction is cut off, where rounding would give "3".
    MyData::getInstance()->boots.at(0)->value = 2.7f;
    ASSERT_NE(openShop(), nullptr);
    EXPECT_EQ(textOf(bootsRow(MyData::getInstance()->boots.at(0)->key), "valueText"), "2");
}

TEST_F(ShopBootsTest, ABoostItemIsBoughtSilentlyABulletPackWithItsSoundAndEveryBulletRowFollows) {
    // Exactly the sum of the three purchases below, so the balance ends at 0 and the fourth
    // purchase falls short.
    bootToMap([] { SaveLoadData::saveTotalCoin(300 + 200 + 50); });
    ASSERT_NE(openShop(), nullptr);
    // Both sounds are counted from here, after the shop has opened, so the sounds of getting there
    // don't matter.
    const int success = plays("sfx/buy_success_2.mp3");
    const int clicks = plays("sfx/sound_click.mp3");
    buy(bootsRow("boost_health"));
    EXPECT_EQ(SaveLoadData::loadItem("boost_health", 0), 1);
    EXPECT_EQ(textOf(bootsRow("boost_health"), "numberTxt"), "1");
    // 550 - 300 = 250. The shop's own label and the one on the map behind it must both follow the
    // stored total.
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 250);
    EXPECT_EQ(shopCoins(), "250");
    EXPECT_EQ(mapCoins(), "250");
    EXPECT_EQ(plays("sfx/buy_success_2.mp3"), success);
    EXPECT_EQ(plays("sfx/sound_click.mp3"), clicks) << "a boost item is bought with no sound at all";

    buy(bootsRow("bullet", 1));  // 500 bullets for 200 coins
    // 200 bullets at the start + 500 = 700. Both rows show this one total, so buying from either
    // must refresh the other.
    EXPECT_EQ(SaveLoadData::loadNumberBullet(0), 700);
    EXPECT_EQ(textOf(bootsRow("bullet", 0), "numberTxt"), "700");
    EXPECT_EQ(textOf(bootsRow("bullet", 1), "numberTxt"), "700");
    EXPECT_EQ(plays("sfx/buy_success_2.mp3"), success + 1);
    buy(bootsRow("bullet", 0));  // 100 bullets for 50 coins
    EXPECT_EQ(SaveLoadData::loadNumberBullet(0), 800);
    EXPECT_EQ(textOf(bootsRow("bullet", 1), "numberTxt"), "800");
    // 250 - 200 - 50 = 0, which sets up the shortfall.
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 0);
    EXPECT_EQ(mapCoins(), "0");

    // Short of 300 coins: the offer with the first coin pack that covers it, and the click.
    buy(bootsRow("boost_health"));
    // The offer is looked up on the running scene, not under the shop.
    eng::Node* offer = runningScene()->getChildByName("LayerNotEnoughCoin");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(textOf(offer, "lbCoin"), "2000");
    // Counted against the value from before the first purchase, so this also proves that none of
    // the three successful purchases clicked.
    EXPECT_EQ(plays("sfx/sound_click.mp3"), clicks + 1);
    // The refused purchase leaves the item count and the coins as they were.
    EXPECT_EQ(SaveLoadData::loadItem("boost_health", 0), 1);
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 0);
}

// A row whose table entry has no price or no number is not sold, as in the boost picker and the bullet packs:
// it would be free or give nothing.
TEST_F(ShopBootsTest, ARowWithoutAPriceOrANumberIsNotSold) {
    struct Case {
        const char* key;
        int price, number;
    };
    // Each case spoils one field and keeps the other valid. A price of -5, if simply subtracted,
    // would raise 1000 coins to 1005.
    const Case cases[] = {
        {"boost_health", 0, 1}, {"boost_health", 300, 0}, {"bullet", 0, 100}, {"bullet", -5, 100}};
    // 1000 coins cover the valid price of 300, so a refusal cannot come from a lack of coins.
    bootToMap([] { SaveLoadData::saveTotalCoin(1000); });
    ASSERT_NE(openShop(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.price) + " " + std::to_string(c.number));
        eng::Node* row = bootsRow(c.key);
        ASSERT_NE(row, nullptr);
        // The record is edited while the shop is open, so the purchase must judge the values
        // present at the tap. Edits stay in the record between cases, which is why each case sets
        // both fields.
        auto* record = dynamic_cast<DataBoots*>(row->getUserObject());
        ASSERT_NE(record, nullptr);
        record->price = c.price;
        record->number = c.number;
        const int sounds = plays("sfx/buy_success_2.mp3");
        buy(row);
        // No case may change anything, so the same starting totals hold on every pass.
        EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 1000);
        EXPECT_EQ(SaveLoadData::loadItem("boost_health", 0), 0);
        EXPECT_EQ(SaveLoadData::loadNumberBullet(0), 200);
        EXPECT_EQ(plays("sfx/buy_success_2.mp3"), sounds);
        EXPECT_EQ(runningScene()->getChildByName("LayerNotEnoughCoin"), nullptr);
    }
}

TEST_F(ShopBootsTest, CoinPacksAreListedAndTheirButtonsOnlyClick) {
    // Both balances start above zero, so a charge would show as well as a credit.
    bootToMap([] {
        SaveLoadData::saveTotalCoin(10);
        SaveLoadData::saveTotalMoney(3);
    });
    LayerShop* shop = openShop("bar_coin/coinBtn");
    ASSERT_NE(shop, nullptr);
    const auto& packs = MyData::getInstance()->coinDefaults;
    const auto& rows = listOf(shop->coinPanel)->getItems();
    // Fatal on a mismatch, because the loop uses one index for both the packs and the rows.
    ASSERT_EQ(rows.size(), packs.size());
    for (std::size_t i = 0; i < packs.size(); ++i) {
        SCOPED_TRACE(packs.at(i)->key);
        EXPECT_EQ(textOf(rows.at(i), "name"), packs.at(i)->name);
        EXPECT_EQ(textOf(rows.at(i), "coinValue"), std::to_string(packs.at(i)->coin));
        EXPECT_EQ(textOf(rows.at(i), "usdValue"), packs.at(i)->usd);
        const int clicks = plays("sfx/sound_click.mp3");
        tapInRow(findBelow(rows.at(i), "buyBtn"));
        EXPECT_EQ(plays("sfx/sound_click.mp3"), clicks + 1);
    }
    // Checked after every pack's button was tapped: neither coins nor money moved.
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 10);
    EXPECT_EQ(SaveLoadData::loadTotalMoney(0), 3);
    EXPECT_EQ(runningScene()->getChildByName("LayerNotEnoughCoin"), nullptr);
}

}  // namespace
