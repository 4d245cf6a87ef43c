// The briefing and the pickers laid out by screen ratio: the pickers' list across the screen less 40 from 20
// past the left edge (4:3 screens keep the designed list), their close button 85 from the right edge and
// their balance bars moved left by half the width the screen lacks of 1280 at 1.666 and by that less 5 at 1.5
// and 1.6; the briefing scaled to 0.9 on 4:3 screens; nothing of either outside the visible screen (the
// layout check).
#include <gtest/gtest.h>

#include "core/VisibleRect.h"
#include "engine/ui/ListView.h"
#include "screens/LayerSelectBoost.h"
#include "screens/LayerSelectWeapon.h"
#include "screens/loadout_fixture.h"

namespace {

class LoadoutLayoutTest : public loadouttest::LoadoutFixture {};

TEST_F(LoadoutLayoutTest, PickersAndBriefingFollowTheScreenRatio) {
    struct Case {
        float width, height;
        bool fourThree;
        float barLess;  // the bars move by the spare half width less this; -1: they stay
    };
    const Case cases[] = {
        {1280, 720, false, -1}, {960, 640, false, 5},  {1280, 800, false, 5},
        {800, 480, false, 0},   {1024, 768, true, -1},
    };
    forEachScreenSize(cases, [&](const Case& c) {
        bootWith([] { SaveLoadData::saveTotalLevelComplete(2); }, c.width, c.height);
        openMap();
        LayerMissionInfo* briefing = LayerMissionInfo::create();
        briefing->loadInfo(Level::create(3));
        briefing->addToCurrentScene();
        eng::Node* root = briefing->getChildByName("layer_mission_info");
        ASSERT_NE(root, nullptr);
        EXPECT_FLOAT_EQ(root->getScale(), c.fourThree ? 0.9f : 1.0f);
        EXPECT_EQ(layoutFaults(layoutcheck::FaultKind::OffScreen, "LayerMissionInfo"), "");

        LayerSelectWeapon* weapons = LayerSelectWeapon::create();
        weapons->addToCurrentScene();
        weapons->loadData(nullptr, 1);
        LayerSelectBoost* boosts = LayerSelectBoost::create();
        boosts->addToCurrentScene();
        boosts->loadData(nullptr);
        const std::pair<eng::Node*, const char*> pickers[] = {{weapons, "layer_select_weapon.csb"},
                                                              {boosts, "layer_select_boost.csb"}};
        for (const auto& [picker, file] : pickers) {
            SCOPED_TRACE(picker->getName());
            eng::Node* list = findBelow(picker, "list");
            ASSERT_NE(list, nullptr);
            eng::RefPtr<eng::Node> design = designed(file);
            eng::Node* designedList = findBelow(design.get(), "list");
            ASSERT_NE(designedList, nullptr);
            eng::Node* board = list->getParent();
            const float left = board->convertToNodeSpace(VisibleRect::left()).x;
            const float right = board->convertToNodeSpace(VisibleRect::right()).x;
            EXPECT_FLOAT_EQ(list->getContentSize().width, c.fourThree ? designedList->getContentSize().width
                                                                      : VisibleRect::getVisibleWidth() - 40);
            EXPECT_FLOAT_EQ(list->getPositionX(), c.fourThree ? designedList->getPositionX() : left + 20);
            EXPECT_FLOAT_EQ(findBelow(picker, "closeBtn")->getPositionX(), right - 85);
            const float shift =
                c.barLess < 0 ? 0 : (1280 - VisibleRect::getVisibleWidth()) * 0.5f - c.barLess;
            for (const char* bar : {"bar_coin", "bar_dollar"})
                EXPECT_FLOAT_EQ(findBelow(picker, bar)->getPositionX(), designedX(file, bar) - shift) << bar;
            EXPECT_EQ(layoutFaults(layoutcheck::FaultKind::OffScreen, picker->getName()), "");
        }
    });
}

}  // namespace
