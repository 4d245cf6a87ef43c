// The battle controls driven by touches: the move areas (held, slid, released), taps on the street
// offered to the car, the fire and switch buttons, and the states in which the controls refuse input.
#include <string>

#include "battle/NodeConversation.h"
#include "battle/Transport.h"
#include "core/DataWeaponUpgrade.h"
#include "core/MyData.h"
#include "core/VisibleRect.h"
#include "engine/ui/ImageView.h"
#include "tests/support/CombatFixture.h"

namespace {

using testsupport::CombatFixture;

class ControlsInputTest : public CombatFixture {
protected:
    eng::Vec2 leftArea() const { return centreOf(controls()->getLeftMove()); }
    eng::Vec2 rightArea() const { return centreOf(controls()->getRightMove()); }
};

// Level 10 has no start: the hero walks in with the controls disabled; a finger held on the right area is
// remembered and keeps him walking when play starts.
TEST_F(ControlsInputTest, HeldDirectionDuringTheWalkInIsAppliedWhenPlayStarts) {
    bootGame();
    layer = LayerGamePlay::create();
    layer->newGame(Level::create(10), false);
    layer->replaceScene();
    layer->start();
    frames(30);
    ASSERT_FALSE(game()->started);
    ASSERT_FALSE(controls()->isEnabled());
    driver.touchBegan(rightArea());
    frames(1);
    EXPECT_EQ(controls()->getHeldDirection(), CONTROL_HELD_RIGHT);
    for (int n = 0; n < 600 && !game()->started; ++n) frames(1);
    ASSERT_TRUE(game()->started);
    EXPECT_TRUE(controls()->isEnabled());
    EXPECT_EQ(hero()->moveState, PLAYER_MOVE_RIGHT);
    driver.touchEnded(rightArea());
    frames(1);
    EXPECT_EQ(hero()->moveState, PLAYER_MOVE_IDLE);
}

TEST_F(ControlsInputTest, SlidingBetweenTheAreasTurnsAndSlidingOffStops) {
    startBattle(4);
    stopSpawner();
    driver.touchBegan(leftArea());
    frames(1);
    EXPECT_EQ(hero()->moveState, PLAYER_MOVE_LEFT);
    EXPECT_FLOAT_EQ(controls()->getLeftMove()->getScale(), 1.1f);
    driver.touchMoved(rightArea());
    frames(1);
    EXPECT_EQ(hero()->moveState, PLAYER_MOVE_RIGHT);
    EXPECT_FLOAT_EQ(controls()->getRightMove()->getScale(), 1.1f);
    EXPECT_FLOAT_EQ(controls()->getLeftMove()->getScale(), 1.0f);
    const float x = heroX();
    frames(10);
    EXPECT_GT(heroX(), x) << "walking right";
    driver.touchMoved(VisibleRect::center());
    frames(1);
    EXPECT_EQ(hero()->moveState, PLAYER_MOVE_IDLE);
    EXPECT_FLOAT_EQ(controls()->getRightMove()->getScale(), 1.0f);
    driver.touchEnded(VisibleRect::center());
    frames(1);
}

struct TapCase {
    float lift;  // how far hero and car are raised above the street
    bool entersCar;
};

class ControlsTapTest : public ControlsInputTest, public ::testing::WithParamInterface<TapCase> {};

// A tap is offered to the car only below three quarters of the screen's height.
TEST_P(ControlsTapTest, OnlyTapsInTheLowerThreeQuartersReachTheCar) {
    const TapCase& c = GetParam();
    startBattle(4);
    stopSpawner();
    hero()->node->setPositionX(heroX() + 400);
    game()->addCar("car", 50, heroX());
    Transport* car = game()->cars.back();
    hero()->node->setPositionY(hero()->node->getPositionY() + c.lift);
    car->node->setPositionY(car->node->getPositionY() + c.lift);
    const eng::Rect door = car->boundingBoxDoor();
    ASSERT_EQ(door.getMidY() < VisibleRect::getVisibleHeight() * 0.75f, c.entersCar);
    driver.tapAt(eng::Vec2(door.getMidX(), door.getMidY()));
    frames(1);
    EXPECT_EQ(hero()->car != nullptr, c.entersCar);
}

INSTANTIATE_TEST_SUITE_P(Heights, ControlsTapTest, ::testing::Values(TapCase{0, true}, TapCase{520, false}));

// Letting go of the fire button outside it stops a held gun as letting go on it does.
TEST_F(ControlsInputTest, ReleasingFireAnywhereStopsTheShooting) {
    Loadout loadout;
    loadout.guns = "0,ak";
    startBattle(4, loadout);
    stopSpawner();
    pressFire();
    frames(30);
    ASSERT_EQ(hero()->attackState, PLAYER_ATTACK_SHOOT);
    driver.touchMoved(VisibleRect::center(), 1);
    driver.touchEnded(VisibleRect::center(), 1);
    frames(1);
    EXPECT_EQ(hero()->attackState, PLAYER_ATTACK_NONE);
    const int bullets = hud()->bullets;
    frames(60);
    EXPECT_EQ(hud()->bullets, bullets);
}

TEST_F(ControlsInputTest, GunSwitchShowsTheNextGunAndWaitsForABlow) {
    Loadout loadout;
    loadout.guns = "0,colt,1,shotgun";
    startBattle(4, loadout);
    stopSpawner();
    ASSERT_NE(hero()->weapon, nullptr);
    EXPECT_EQ(hero()->weapon->key, "colt");
    EXPECT_TRUE(controls()->getChangeGunButton()->isVisible());
    driver.tapAt(centreOf(controls()->getChangeGunButton()));
    frames(1);
    EXPECT_EQ(hero()->weapon->key, "shotgun");
    EXPECT_EQ(plays("sfx/switch_gun.mp3"), 1);
    auto* icon = dynamic_cast<eng::ui::ImageView*>(controls()->getChangeGunButton()->getChildByName("icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getImage().getName(), MyData::getInstance()->getDataWeaponUpgrade("shotgun")->image);

    tapBeat();
    frames(5);
    ASSERT_EQ(hero()->attackState, PLAYER_ATTACK_BEAT);
    driver.tapAt(centreOf(controls()->getChangeGunButton()));
    frames(1);
    EXPECT_EQ(plays("sfx/switch_gun.mp3"), 1) << "no switch during a blow";
}

struct Refusal {
    const char* what;
    void (*apply)(MainGame* game, Player* hero);
};

class ControlsRefusalTest : public ControlsInputTest, public ::testing::WithParamInterface<Refusal> {};

// The move areas, fire and beat do nothing once the battle is decided, while the conversation box shows,
// while the hero jumps into a house, while the pause or game-over screen is open and while a briefing
// stands beside the battle.
TEST_P(ControlsRefusalTest, InputIsIgnored) {
    startBattle(4);
    stopSpawner();
    GetParam().apply(game(), hero());
    driver.touchBegan(rightArea());
    frames(1);
    EXPECT_NE(hero()->moveState, PLAYER_MOVE_RIGHT) << GetParam().what;
    driver.touchEnded(rightArea());
    pressFire();
    frames(8);
    releaseFire();
    EXPECT_EQ(plays("sfx/gun_colt_1.mp3"), 0) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    States, ControlsRefusalTest,
    ::testing::Values(Refusal{"decided", [](MainGame* game, Player*) { game->showWinGame(60); }},
                      Refusal{"conversation", [](MainGame* game, Player*) { game->conversation = nullptr; }},
                      Refusal{"jumping", [](MainGame*, Player* hero) { hero->jumping = true; }},
                      Refusal{"paused",
                              [](MainGame*, Player*) {
                                  eng::Node* cover = eng::Node::create();
                                  eng::Director::getInstance()->getRunningScene()->addChild(cover, 2,
                                                                                            "LayerPause");
                              }},
                      Refusal{"lost",
                              [](MainGame*, Player*) {
                                  eng::Director::getInstance()->getRunningScene()->addChild(
                                      eng::Node::create(), 2, "LayerGameOver");
                              }},
                      Refusal{"briefed", [](MainGame* game, Player*) {
                                  game->getParent()->addChild(eng::Node::create(), 4, "LayerMissionInfo");
                              }}));

}  // namespace
