// Choices in the briefing's pickers and slots that the walk does not reach: an owned boost chosen by its
// picture, and stored weapon ids whose weapon lacks its base record.
#include <gtest/gtest.h>

#include "core/DataBoots.h"
#include "core/DataWeaponDefault.h"
#include "core/MyData.h"
#include "screens/LayerSelectBoost.h"
#include "screens/loadout_fixture.h"

namespace {

class LoadoutChoiceTest : public loadouttest::LoadoutFixture {
protected:
    // Takes the weapon's base record out of the table; hands it back held, to be put back.
    static eng::RefPtr<DataWeaponDefault> dropWeaponDefault(const std::string& key) {
        auto& defaults = MyData::getInstance()->weaponDefaults;
        for (std::size_t i = 0; i < defaults.size(); ++i) {
            if (defaults.at(i)->key != key) continue;
            eng::RefPtr<DataWeaponDefault> record(defaults.at(i));
            defaults.erase(i);
            return record;
        }
        return {};
    }
};

// The row's picture chooses as the row does: one click, the item in the slot, the picker gone.
TEST_F(LoadoutChoiceTest, AnOwnedBoostChosenByItsPictureFillsTheSlotOnce) {
    bootTwoLevelsDone([] { SaveLoadData::saveItem("boost_health", 2); });
    openMap();
    LayerMissionInfo* briefing = openBriefing(3);
    ASSERT_TRUE(driver.tap(briefingPath("bootsBoard/bgitem2")));
    auto* picker = dynamic_cast<LayerSelectBoost*>(runningScene()->getChildByName("LayerSelectBoost"));
    ASSERT_NE(picker, nullptr);
    eng::ui::Widget* aid = rowOf<DataBoots>(picker->boostList, "boost_health");
    ASSERT_NE(aid, nullptr);
    const int clicks = plays("sfx/sound_click.mp3");
    ASSERT_TRUE(tapNode(aid->getChildByName("image")));
    frames(2);
    EXPECT_EQ(plays("sfx/sound_click.mp3"), clicks + 1);
    EXPECT_EQ(runningScene()->getChildByName("LayerSelectBoost"), nullptr);
    ASSERT_EQ(briefing->bootsSlots.count(1), 1u);
    ASSERT_TRUE(briefing->bootsSlots.at(1));
    EXPECT_EQ(briefing->bootsSlots.at(1)->key, "boost_health");
    EXPECT_EQ(SaveLoadData::loadItem("boost_health", 0), 2) << "choosing uses nothing up";
}

// A stored id whose weapon has an upgrade record but no base record is no weapon: its slot is shown empty,
// on the gun board and on the melee board alike, and go does nothing.
TEST_F(LoadoutChoiceTest, AWeaponWithoutItsBaseRecordLeavesItsSlotEmpty) {
    struct Case {
        const char* dropped;
        const char* guns;
        const char* melee;
        bool gunShown, meleeShown;
    };
    const Case cases[] = {{"colt", "0,colt", "0,katana", false, true},
                          {"katana", "0,colt", "0,katana", true, false},
                          {"katana", "0,colt", "0,nosuch", true, false}};
    bootTwoLevelsDone([] {});
    openMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dropped) + " " + c.melee);
        SaveLoadData::saveWeaponSelect(1, c.guns);
        SaveLoadData::saveWeaponSelect(2, c.melee);
        eng::RefPtr<DataWeaponDefault> dropped = dropWeaponDefault(c.dropped);
        ASSERT_TRUE(dropped);
        LayerMissionInfo* briefing = openBriefing(3);
        EXPECT_EQ(findBelow(briefing->weaponBoard, "item1")->isVisible(), c.gunShown);
        EXPECT_EQ(findBelow(briefing->meleeBoard, "item1")->isVisible(), c.meleeShown);
        EXPECT_EQ(briefing->meleeWeapons.empty(), !c.meleeShown);
        ASSERT_TRUE(driver.tap(briefingPath("goBtn")));
        frames(30);
        EXPECT_EQ(runningScene()->getChildByName("LayerMissionInfo"), briefing) << "go did nothing";
        briefing->removeThis();
        MyData::getInstance()->weaponDefaults.pushBack(dropped.get());
    }
}

}  // namespace
