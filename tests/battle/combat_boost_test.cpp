// Boosts: what each one does to the hero or his car, and which ones report that they were spent.
#include <string>

#include "battle/Transport.h"
#include "core/DataBoots.h"
#include "core/MyData.h"
#include "engine/ui/LoadingBar.h"
#include "tests/support/CombatFixture.h"

namespace {

using testsupport::CombatFixture;

// Spends boosts through the game's useBoost in a running level 4 battle and checks both the
// boolean it returns, true when the boost was spent, and the change in the hero or car. Expected
// amounts are read from the same boost records the game is given, so retuning a value does not
// break the tests. The spawner is stopped once the battle has started, leaving only the zombies a
// test places itself.
class CombatBoostTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        startBattle(4);
        stopSpawner();
    }
    static DataBoots* boost(const std::string& key) { return MyData::getInstance()->getDataBoost(key); }
    // A record of a key outside the table.
    eng::RefPtr<DataBoots> unknown() {
        // The new record already holds one reference and the RefPtr adds its own; the release
        // leaves the RefPtr as sole owner.
        eng::RefPtr<DataBoots> record(new DataBoots());
        record->release();
        record->key = "boost_unknown";
        // A non-zero value, so a refusal cannot be put down to an empty amount.
        record->value = 5;
        return record;
    }
    // The door's box is read only after the clip has played, and the tap needs one more frame
    // before its effect is checked.
    void getIntoCar(Transport* car) {
        frames(30);  // the car's show-up clip
        const eng::Rect door = car->boundingBoxDoor();
        driver.tapAt(eng::Vec2(door.getMidX(), door.getMidY()));
        frames(1);
    }
};

TEST_F(CombatBoostTest, HealthHealsUpToTheMaximum) {
    ASSERT_NE(boost("boost_health"), nullptr);
    hero()->hp = 10;
    EXPECT_TRUE(game()->useBoost(boost("boost_health")));
    EXPECT_EQ(hero()->hp, 10 + boost("boost_health")->value);
    // One point below the maximum, so a boost worth more than 1 would overshoot if the result were
    // not capped.
    hero()->hp = hero()->maxHp - 1;
    EXPECT_TRUE(game()->useBoost(boost("boost_health")));
    EXPECT_EQ(hero()->hp, hero()->maxHp);
}

TEST_F(CombatBoostTest, StrengthAndInvisibilityStartTheirTimers) {
    EXPECT_TRUE(game()->useBoost(boost("boost_streng")));
    // No frame runs between the boost and this check, so the timer still holds its full starting
    // value.
    EXPECT_EQ(hero()->strengthTimer, boost("boost_streng")->value);
    ASSERT_NE(hero()->boostNode, nullptr);
    EXPECT_TRUE(hero()->boostNode->isVisible());

    EXPECT_TRUE(game()->useBoost(boost("boost_invi")));
    EXPECT_EQ(hero()->invisibleTimer, boost("boost_invi")->value);
    ASSERT_NE(hero()->bodyBone, nullptr);
    EXPECT_FALSE(hero()->bodyBone->isVisible());
}

TEST_F(CombatBoostTest, InvisibleHeroIsIgnoredByZombies) {
    Enemy* zombie = placeZombie(1, heroX() + 100);
    ASSERT_NE(zombie, nullptr);
    zombie->node->setScaleX(-1);  // facing away from the hero
    ASSERT_TRUE(game()->useBoost(boost("boost_invi")));
    // Called directly instead of running frames, so only the turning decision can change the
    // scale; a turn towards the hero would make it positive.
    game()->matchEnemyMoveToPlayer();
    EXPECT_EQ(zombie->node->getScaleX(), -1) << "no zombie turns to an invisible hero";
}

TEST_F(CombatBoostTest, FuelWithoutACarAndUnknownKeysAreNotSpent) {
    EXPECT_FALSE(game()->useBoost(boost("boost_fuel")));
    // The temporary RefPtr lives until the call has returned, so the record stays valid throughout
    // it.
    EXPECT_FALSE(game()->useBoost(unknown().get()));
    EXPECT_FALSE(game()->useBoost(nullptr));
    EXPECT_TRUE(game()->cars.empty());
}

TEST_F(CombatBoostTest, CarComesAtTheHeroAndFuelFillsTheDrivenCar) {
    // Away from the move areas in the screen's bottom-left corner, where a tap would walk the hero.
    hero()->node->setPositionX(heroX() + 400);
    frames(30);
    ASSERT_TRUE(game()->useBoost(boost("boost_car")));
    ASSERT_EQ(game()->cars.size(), 1u);
    Transport* car = game()->cars.at(0);
    EXPECT_EQ(car->kind, "car");
    EXPECT_EQ(car->fuel, boost("boost_car")->value);
    // Fuel and capacity start equal, so the car arrives with a full tank.
    EXPECT_EQ(car->maxFuel, boost("boost_car")->value);
    ASSERT_NE(car->node, nullptr);
    EXPECT_EQ(car->node->getPositionX(), heroX());
    EXPECT_EQ(car->node->getPositionY(), game()->groundY - 35);
    EXPECT_EQ(car->node->getLocalZOrder(), 9);
    EXPECT_EQ(plays("sfx/house_item.mp3"), 1);

    getIntoCar(car);
    ASSERT_EQ(hero()->car, car) << "the hero gets in through the door";
    EXPECT_FALSE(hero()->node->isVisible());
    ASSERT_NE(car->fuelBar, nullptr);
    EXPECT_TRUE(car->fuelBar->getParent()->isVisible());

    // Nearly empty but not zero, to tell filling from adding: with adding, the fuel would end 3
    // above the boost's value.
    car->fuel = 3;
    EXPECT_TRUE(game()->useBoost(boost("boost_fuel")));
    EXPECT_EQ(car->fuel, boost("boost_fuel")->value);
    // The capacity also becomes the fuel boost's value, replacing the one set by the car boost.
    EXPECT_EQ(car->maxFuel, boost("boost_fuel")->value);

    // A second tap on the door gets him out: the car coasts to a stop and parks.
    const eng::Rect door = car->boundingBoxDoor();
    driver.tapAt(eng::Vec2(door.getMidX(), door.getMidY()));
    frames(1);
    EXPECT_EQ(hero()->car, nullptr);
    EXPECT_TRUE(hero()->node->isVisible());
    // Only one frame has passed, so the test checks the speed asked for, not that the car already
    // stands still.
    EXPECT_EQ(car->requestedSpeed, 0);
    EXPECT_FALSE(car->fuelBar->getParent()->isVisible());
}

}  // namespace
