// The golden walk over the hub: a boot after a finished level to the menu, play, the level map with the
// path of level 2 and its unlock conversation, whose reward is taken, the settings opened and closed by
// their button, and the back key to the menu.
#include "battle/NodeConversation.h"
#include "core/SaveLoadData.h"
#include "e2e/golden_run.h"
#include "screens/LayerSelectLevel.h"

namespace {

class HubGolden : public golden::GoldenRun {};

TEST_F(HubGolden, MenuToTheLevelMapAndItsUnlockConversation) {
    earlierRun([] {
        SaveLoadData::saveTotalLevelComplete(1);
        SaveLoadData::saveTotalCoin(250);
    });
    expectGolden("hub_map_walk", [this] {
        bootGame();
        frames(150);
        ASSERT_TRUE(driver.tap("/layer_menu/playbtn"));
        frames(210);
        auto* map = runningChild<LayerSelectLevel>();
        ASSERT_NE(map, nullptr);
        ASSERT_NE(map->conversation, nullptr);
        eng::Node* reward = findBelow(findBelow(map->conversation, "boardButton"), "button");
        ASSERT_NE(reward, nullptr);
        driver.tapAt(eng::TestDriver::worldCentre(reward));
        ASSERT_TRUE(driver.tap("LayerSelectLevel/hud_select_level/settingBtn"));
        frames(25);
        ASSERT_TRUE(driver.tap("LayerSetting/layer_setting/Board/closeBtn"));
        driver.keyTap(eng::EventKeyboard::KeyCode::KEY_BACK);
        frames(60);
    });
}

}  // namespace
