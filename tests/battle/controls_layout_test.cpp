// The controls' buttons as built for a battle: the boost buttons from the chosen slots and owned counts,
// using a boost, the placement by screen shape, and the tutorial hands.
#include <string>

#include "core/DataBoots.h"
#include "core/Kit.h"
#include "core/MyData.h"
#include "core/VisibleRect.h"
#include "engine/events/EventDispatcher.h"
#include "host/SimulatedHost.h"
#include "tests/support/CombatFixture.h"

namespace {

using testsupport::CombatFixture;

class ControlsLayoutTest : public CombatFixture {
protected:
    static constexpr const char* kControls = "control_node.csb";

    // Boots with owned boost counts, then starts level 4 with the chosen boost slots.
    void startWithBoosts(const std::string& slots, int health, int invisible) {
        Loadout loadout;
        loadout.boosts = slots;
        ownedHealth = health;
        ownedInvisible = invisible;
        startBattleOwning(loadout);
    }
    void startBattleOwning(const Loadout& loadout) {
        startBattle(4, loadout, [this](Level*) {
            SaveLoadData::saveItem("boost_health", ownedHealth - SaveLoadData::loadItem("boost_health", 0));
            SaveLoadData::saveItem("boost_invi", ownedInvisible - SaveLoadData::loadItem("boost_invi", 0));
        });
        stopSpawner();
    }
    static std::string valueOf(eng::ui::Button* button) { return textAt(button, "value"); }
    int ownedHealth = 0;
    int ownedInvisible = 0;
};

// Three slots with a free one in the middle: two buttons, the second 105 to the left of the first; a
// boost owned 0 times starts disabled with an empty count.
TEST_F(ControlsLayoutTest, BoostButtonsFollowTheSlotsAndOwnedCounts) {
    startWithBoosts("0,boost_health,1,null,2,boost_invi", 2, 0);
    const auto& buttons = controls()->getBoostButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons.at(0)->getPositionX() - buttons.at(1)->getPositionX(), 105);
    EXPECT_EQ(buttons.at(0)->getPositionY(), buttons.at(1)->getPositionY());
    EXPECT_TRUE(buttons.at(0)->isEnabled());
    EXPECT_EQ(valueOf(buttons.at(0)), "2");
    EXPECT_FALSE(buttons.at(1)->isEnabled());
    EXPECT_EQ(valueOf(buttons.at(1)), "");
    EXPECT_FALSE(controls()->getItemTemplate()->isVisible());
    EXPECT_EQ(buttons.at(0)->getParent(), controls()->getItemTemplate()->getParent());
}

// Using a boost spends one; the last one disables its button and hides the count. A boost that reports
// it was not used (fuel without a car) is not spent.
TEST_F(ControlsLayoutTest, UsingABoostSpendsOneUntilNoneIsLeft) {
    startWithBoosts("0,boost_health", 2, 0);
    eng::ui::Button* button = controls()->getBoostButtons().at(0);
    hero()->hp = 10;
    driver.tapAt(centreOf(button));
    frames(1);
    EXPECT_GT(hero()->hp, 10);
    EXPECT_EQ(SaveLoadData::loadItem("boost_health", 0), 1);
    EXPECT_EQ(valueOf(button), "1");
    driver.tapAt(centreOf(button));
    frames(1);
    EXPECT_EQ(SaveLoadData::loadItem("boost_health", 0), 0);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->getChildByName("value")->isVisible());
    const float hp = hero()->hp;
    driver.tapAt(centreOf(button));
    frames(1);
    EXPECT_EQ(hero()->hp, hp) << "a disabled button does nothing";

    DataBoots* fuel = MyData::getInstance()->getDataBoost("boost_fuel");
    SaveLoadData::saveItem("boost_fuel", 1);
    eng::RefPtr<eng::ui::Button> fuelButton(dynamic_cast<eng::ui::Button*>(button->clone()));
    fuelButton->setUserObject(fuel);
    fuelButton->setEnabled(true);
    controls()->itemBtnCallBack(fuelButton.get(), eng::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(SaveLoadData::loadItem("boost_fuel", 0), 1) << "not used, not spent";
}

TEST_F(ControlsLayoutTest, WideScreensKeepTheLayoutAndOthersPlaceByTheEdges) {
    struct Case {
        float width, height;
        bool byEdges;
    };
    forEachScreenSize({Case{1280, 720, false}, Case{960, 640, true}}, [&](const Case& c) {
        bootGame(c.width, c.height);
        layer = LayerGamePlay::create();
        layer->newGame(Level::create(4), false);
        layer->replaceScene();
        layer->start();
        frames(30);
        eng::Node* layout = controls()->getLayoutNode();
        ASSERT_NE(layout, nullptr);
        const float left = layout->convertToNodeSpace(VisibleRect::left()).x;
        const float right = layout->convertToNodeSpace(VisibleRect::right()).x;
        if (c.byEdges) {
            EXPECT_EQ(Kit::getRatio(), 1.5f);
            EXPECT_FLOAT_EQ(controls()->getLeftMove()->getPositionX(), left + 80);
            EXPECT_FLOAT_EQ(controls()->getRightMove()->getPositionX(), left + 280);
            EXPECT_FLOAT_EQ(controls()->getFireButton()->getPositionX(), right - 80);
            EXPECT_FLOAT_EQ(controls()->getBeatButton()->getPositionX(), right - 234);
            EXPECT_FLOAT_EQ(controls()->getChangeGunButton()->getPositionX(), right - 60);
            EXPECT_FLOAT_EQ(controls()->getItemTemplate()->getPositionX(), right - 160);
        } else {
            EXPECT_EQ(Kit::getRatio(), 1.777f);
            EXPECT_FLOAT_EQ(controls()->getLeftMove()->getPositionX(), designedX(kControls, "leftMove"));
            EXPECT_FLOAT_EQ(controls()->getRightMove()->getPositionX(), designedX(kControls, "rightMove"));
            EXPECT_FLOAT_EQ(controls()->getFireButton()->getPositionX(), designedX(kControls, "fireBtn"));
            EXPECT_FLOAT_EQ(controls()->getBeatButton()->getPositionX(), designedX(kControls, "beatBtn"));
        }
    });
}

// The tutorial events point a hand at the right move area or the fire button and report it; a touch on
// the hand's panel takes it away.
TEST_F(ControlsLayoutTest, TutorialEventsShowAHandAndReportIt) {
    startBattleOwning(Loadout());
    eng::Node* layout = controls()->getLayoutNode();
    const std::size_t before = layout->getChildrenCount();
    eng::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("tut_controller_move");
    ASSERT_EQ(layout->getChildrenCount(), before + 1);
    eng::Node* hand = layout->getChildren().back();
    EXPECT_EQ(hand->getPosition(), controls()->getRightMove()->getPosition());
    eng::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("tut_controller_shoot");
    ASSERT_EQ(layout->getChildrenCount(), before + 2);
    EXPECT_EQ(layout->getChildren().back()->getPosition(), controls()->getFireButton()->getPosition());
    frames(1);
    int moves = 0, shoots = 0;
    for (const auto& message : host::SimulatedHost::messages()) {
        if (message.name != "logEvent") continue;
        moves += message.text.find("TUT_CONTROLLER_MOVE") != std::string::npos;
        shoots += message.text.find("TUT_CONTROLLER_SHOOT") != std::string::npos;
    }
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(shoots, 1);

    eng::Node* panel = hand->getChildByName("panel");
    ASSERT_NE(panel, nullptr);
    const eng::Vec2 onPanel = centreOf(panel);
    driver.touchBegan(onPanel, 3);
    frames(1);
    driver.touchEnded(onPanel, 3);
    frames(1);
    EXPECT_EQ(layout->getChildrenCount(), before + 1) << "the touched hand went away";
}

}  // namespace
