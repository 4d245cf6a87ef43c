// The golden walk over the briefing: the level map after two levels, level 3 tapped, a first-aid kit bought
// and put into the first boost slot, a box of bullets bought, and go into the battle.
#include "core/SaveLoadData.h"
#include "e2e/golden_run.h"
#include "screens/LayerSelectBoost.h"
#include "screens/LayerSelectLevel.h"

namespace {

class LoadoutGolden : public golden::GoldenRun {
protected:
    void tapBelow(eng::Node* root, const std::string& name) {
        eng::Node* node = findBelow(root, name);
        ASSERT_NE(node, nullptr) << name;
        driver.tapAt(eng::TestDriver::worldCentre(node));
    }
};

TEST_F(LoadoutGolden, BriefingOfLevel3ToTheBattleWithABoostAndBullets) {
    earlierRun([] {
        SaveLoadData::saveTotalLevelComplete(2);
        SaveLoadData::saveNewLevelComplete(false);
        SaveLoadData::saveTotalCoin(700);
    });
    expectGolden("loadout_briefing_walk", [this] {
        bootGame();
        if (LayerSelectLevel* map = LayerSelectLevel::create()) map->replaceScene();
        frames(30);
        const std::string board = "LayerMissionInfo/layer_mission_info/Board/";
        ASSERT_TRUE(driver.tap("LayerSelectLevel/hud_select_level/map/map/level3/arrow_S"));
        ASSERT_TRUE(driver.tap(board + "bootsBoard/bgitem1"));
        eng::Node* picker = runningScene()->getChildByName("LayerSelectBoost");
        ASSERT_NE(picker, nullptr);
        tapBelow(findBelow(picker, "item"), "buyBtn");
        tapBelow(picker, "item");
        ASSERT_TRUE(driver.tap(board + "bulletBoard/image"));
        frames(21);
        ASSERT_TRUE(driver.tap("LayerBuyBullet/layer_buy_bullet/Board/bulletBoard/item1/buyBtn"));
        ASSERT_TRUE(driver.tap("LayerBuyBullet/layer_buy_bullet/Board/closeBtn"));
        frames(25);
        ASSERT_TRUE(driver.tap(board + "goBtn"));
        frames(120);
    });
}

}  // namespace
