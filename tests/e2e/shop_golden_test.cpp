// The golden walk over the shop and the spin screen: the level map's shop button, a boost item and a bullet
// pack bought, the free coins of a rewarded video, the shop closed by its button (the save file written),
// then a spin with one money played to its end and the spin screen closed.
#include "core/SaveLoadData.h"
#include "e2e/golden_run.h"
#include "engine/ui/ListView.h"
#include "screens/LayerSelectLevel.h"
#include "screens/LayerShop.h"

namespace {

class ShopGolden : public golden::GoldenRun {
protected:
    // Taps the buy button of the boots row at that index, scrolled into view.
    void buyBoots(LayerShop* shop, long index) {
        auto* list = dynamic_cast<eng::ui::ListView*>(findBelow(shop->bootsPanel, "list"));
        ASSERT_NE(list, nullptr);
        list->jumpToItem(index, eng::Vec2(0, 1), eng::Vec2(0, 1));
        driver.tapAt(eng::TestDriver::worldCentre(findBelow(list->getItem(index), "buyBtn")));
    }
};

TEST_F(ShopGolden, ShopPurchasesFreeCoinsAndASpin) {
    earlierRun([] {
        SaveLoadData::saveTotalLevelComplete(2);
        SaveLoadData::saveNewLevelComplete(false);
        SaveLoadData::saveTotalCoin(600);
        SaveLoadData::saveTotalMoney(1);
    });
    expectGolden("shop_spin_walk", [this] {
        bootGame();
        frames(150);
        ASSERT_TRUE(driver.tap("/layer_menu/playbtn"));
        frames(40);
        ASSERT_TRUE(driver.tap("LayerSelectLevel/hud_select_level/shopBtn"));
        auto* shop = runningChild<LayerShop>();
        ASSERT_NE(shop, nullptr);
        buyBoots(shop, 0);  // a first-aid kit
        buyBoots(shop, 5);  // a box of bullets
        ASSERT_TRUE(driver.tap("LayerShop/layer_shop/Board/leftBoard/avatar/FreeCoin/freeBtn"));
        frames(30);
        ASSERT_TRUE(driver.tap("LayerShop/layer_shop/Board/closeBtn"));
        ASSERT_TRUE(driver.tap("LayerSelectLevel/hud_select_level/spinBtn"));
        frames(30);
        ASSERT_TRUE(driver.tap("LayerSpin/layer_spin/Board/control/btn_spin"));
        frames(660);
        ASSERT_TRUE(driver.tap("LayerSpin/layer_spin/Board/control/closeBtn"));
        frames(40);
    });
}

}  // namespace
