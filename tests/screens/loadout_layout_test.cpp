// The briefing and the pickers laid out by screen ratio: the pickers' list across the screen less 40 (not
// on 4:3 screens), their close button 85 from the right edge and their balance bars shifted at 1.5, 1.6 and
// 1.666; the briefing scaled to 0.9 on 4:3 screens; every button inside the visible screen.
#include <gtest/gtest.h>

#include "core/VisibleRect.h"
#include "engine/ui/ListView.h"
#include "screens/LayerSelectBoost.h"
#include "screens/LayerSelectWeapon.h"
#include "screens/loadout_fixture.h"

namespace {

class LoadoutLayoutTest : public loadouttest::LoadoutFixture {
protected:
    // Whether the node's box, in world space, lies inside the visible screen.
    static bool onScreen(eng::Node* node) {
        if (!node || !node->getParent()) return false;
        const eng::Rect box = node->getBoundingBox();
        const eng::Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
        const eng::Vec2 high =
            node->getParent()->convertToWorldSpace(eng::Vec2(box.getMaxX(), box.getMaxY()));
        const eng::Rect screen = VisibleRect::getVisibleRect();
        return low.x >= screen.getMinX() && low.y >= screen.getMinY() && high.x <= screen.getMaxX() &&
               high.y <= screen.getMaxY();
    }
};

TEST_F(LoadoutLayoutTest, PickersAndBriefingFollowTheScreenRatio) {
    struct Case {
        float width, height;
        float listWidth, listX, barX, briefingScale;
    };
    // The designed list is 560 wide at -280; the coin bar at -460.
    const Case cases[] = {
        {1280, 720, 1240, -620, -460, 1},   {960, 640, 1240, -620, -455, 1},
        {1280, 800, 1240, -620, -455, 1},   {800, 480, 1240, -620, -460, 1},
        {1024, 768, 560, -280, -460, 0.9f},
    };
    forEachScreenSize(cases, [&](const Case& c) {
        bootWith([] { SaveLoadData::saveTotalLevelComplete(2); }, c.width, c.height);
        openMap();
        LayerMissionInfo* briefing = LayerMissionInfo::create();
        briefing->loadInfo(Level::create(3));
        briefing->addToCurrentScene();
        eng::Node* root = briefing->getChildByName("layer_mission_info");
        ASSERT_NE(root, nullptr);
        EXPECT_FLOAT_EQ(root->getScale(), c.briefingScale);
        for (const char* name : {"closeBtn", "goBtn", "missionBoard", "bulletBoard"})
            EXPECT_TRUE(onScreen(findBelow(root, name))) << name;

        LayerSelectWeapon* weapons = LayerSelectWeapon::create();
        weapons->addToCurrentScene();
        weapons->loadData(nullptr, 1);
        LayerSelectBoost* boosts = LayerSelectBoost::create();
        boosts->addToCurrentScene();
        boosts->loadData(nullptr);
        for (eng::Node* picker : {static_cast<eng::Node*>(weapons), static_cast<eng::Node*>(boosts)}) {
            SCOPED_TRACE(picker->getName());
            eng::Node* list = findBelow(picker, "list");
            ASSERT_NE(list, nullptr);
            EXPECT_FLOAT_EQ(list->getContentSize().width, c.listWidth);
            EXPECT_FLOAT_EQ(list->getPositionX(), c.listX);
            EXPECT_FLOAT_EQ(findBelow(picker, "closeBtn")->getPositionX(), 555.0f);
            EXPECT_FLOAT_EQ(findBelow(picker, "bar_coin")->getPositionX(), c.barX);
            EXPECT_FLOAT_EQ(findBelow(picker, "bar_dollar")->getPositionX(), c.barX + 200);
            for (const char* name : {"closeBtn", "coinLb", "moneyLb"})
                EXPECT_TRUE(onScreen(findBelow(picker, name))) << name;
        }
    });
}

}  // namespace
