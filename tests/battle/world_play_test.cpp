// Headless plays of the world's sample levels: conversations that hold the battle, houses and their items,
// once-only items across battles, the car, the escort, the house to defend and the two bosses.
#include <gtest/gtest.h>

#include <string>

#include "battle/Boss.h"
#include "battle/House.h"
#include "battle/HouseMission.h"
#include "battle/LayerGameOver.h"
#include "battle/LayerWinGame.h"
#include "battle/NodeConversation.h"
#include "battle/Transport.h"
#include "battle/Villager.h"
#include "core/DataConversationDefault.h"
#include "core/SaveLoadData.h"
#include "core/VisibleRect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "host/SimulatedHost.h"
#include "tests/support/CombatFixture.h"

namespace {

// Plays whole battles through the driver: a test starts a sample level, closes its conversation
// with a tap, moves the hero and then counts frames until something happens. Input goes in as
// touches at screen points, while positions, hit points and speeds are set directly where playing
// them out would take too long. The opening conversation holds the battle clock, so it has to be
// tapped away before anything timed is measured. Results are read from the HUD, the actors, the
// saved game and the host's message log.
class WorldPlayTest : public testsupport::CombatFixture {
protected:
    NodeConversation* box() const { return game()->conversation; }
    // Gives "none" both when there is no conversation and when it has no current record, so tests
    // can compare keys without checking pointers.
    std::string shownKey() const {
        return box() && box()->currentRecord() ? box()->currentRecord()->key : std::string("none");
    }
    // A tap on the conversation box, away from the controls (two frames).
    void tapBox() { driver.tapAt(kBoxPoint); }
    static constexpr eng::Vec2 kBoxPoint{640, 100};
    // Puts the hero at x on the street and lets the camera settle.
    void standAt(float x) {
        hero()->node->setPositionX(x);
        // The battle runs on during these 90 frames, so timers and actors move as well. Tests that
        // measure from the moment of the move set the position themselves instead.
        frames(90);
    }
    void tapMiddleOf(const eng::Rect& box) { driver.tapAt(eng::Vec2(box.getMidX(), box.getMidY())); }
    House* houseAt(float x) const {
        for (House* house : game()->houses) {
            // Exact comparison of floats works here because the positions looked for are whole
            // numbers. A house that has no node is passed over.
            if (house->node && house->node->getPositionX() == x) return house;
        }
        return nullptr;
    }
    static int analytics(const std::string& eventName) {
        int n = 0;
        for (const auto& message : host::SimulatedHost::messages()) {
            if (message.name != "logEvent") continue;
            const eng::Value& params = message.params;
            // The type is checked before the value is read as a map, and the key is counted before
            // at(), which fails on a missing key.
            if (params.getType() == eng::Value::Type::MAP && params.asValueMap().count("eventName") &&
                params.asValueMap().at("eventName").asString() == eventName) {
                ++n;
            }
        }
        return n;
    }
    // Steps until the condition holds; the frames it took, or -1.
    template <class Condition>
    int framesUntil(int limit, Condition condition) {
        // The condition is tested after a frame has run, so one that already holds gives 1, not 0.
        // A timeout gives -1, which is why callers check for a result above 0.
        for (int n = 1; n <= limit; ++n) {
            frames(1);
            if (condition()) return n;
        }
        return -1;
    }
};

TEST_F(WorldPlayTest, AConversationHoldsTheBattleATapEndsItAndItsTutorialRecordSendsItsEvent) {
    startBattle(9);
    ASSERT_NE(box(), nullptr);
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ(shownKey(), "c9_boss");
    EXPECT_EQ(analytics("TUT_SHOW_TARGET"), 1);
    // The clock is read while the box is up. It must stand still for 60 frames and move on after
    // the tap, which shows that the conversation alone was holding it.
    const float clock = hud()->elapsedTime;
    frames(60);
    EXPECT_FLOAT_EQ(hud()->elapsedTime, clock) << "the battle holds while the box shows";
    tapBox();
    EXPECT_EQ(shownKey(), "none");
    frames(60);
    EXPECT_FALSE(box()->isVisible()) << "a record shown once does not come back on its trigger";
    EXPECT_GT(hud()->elapsedTime, clock);
    EXPECT_EQ(analytics("TUT_SHOW_TARGET"), 1);
}

TEST_F(WorldPlayTest, ASummoningBossWakesWithinAScreenAndCallsUpZombies) {
    startBattle(9);
    tapBox();
    ASSERT_EQ(game()->bosses.size(), 2u);
    Boss* summoner = game()->bosses.at(0);
    Boss* brute = game()->bosses.at(1);
    ASSERT_EQ(summoner->type, 1);
    EXPECT_FALSE(summoner->active);
    // A million hit points keep the hero alive through the 90 frames of waiting and whatever the
    // bosses do.
    hero()->hp = hero()->maxHp = 1e6f;
    // More than a screen away it sleeps.
    standAt(summoner->node->getPositionX() - VisibleRect::getVisibleWidth() - 200);
    EXPECT_FALSE(summoner->active);
    // The distance is now the visible width less 300, inside the waking range. The position is set
    // directly, without standAt(), so that the ten frames are counted from the move itself.
    hero()->node->setPositionX(summoner->node->getPositionX() - VisibleRect::getVisibleWidth() + 300);
    EXPECT_GT(framesUntil(10, [&] { return summoner->active; }), 0);
    EXPECT_FALSE(brute->active);
    EXPECT_EQ(plays("sfx/boss_appear.mp3"), 1) << "once more as it wakes";
    EXPECT_GT(framesUntil(60, [&] { return !game()->zombies.empty(); }), 0);
    EXPECT_EQ(game()->zombies.at(0)->type, 1);
}

TEST_F(WorldPlayTest, AnAreaBossHitsTheHeroWithItsSkillValue) {
    startBattle(9);
    tapBox();
    Boss* brute = game()->bosses.at(1);
    ASSERT_EQ(brute->type, 2);
    // Inside its skill box and out of its strike box, where it stays: it wakes at once.
    hero()->hp = hero()->maxHp = 1e6f;
    hero()->node->setPositionX(brute->node->getPositionX() - 185);
    frames(2);
    ASSERT_TRUE(brute->active);
    // Without speed the boss cannot close the 185 pixels to its strike box, so the loss of hit
    // points measured below comes from the skill.
    brute->speed = 0;
    // Its first skill lands while the camera still catches up with the moved hero; the next one, five
    // seconds later, on a settled street.
    frames(120);
    // A round figure to measure from: one skill of 25 leaves 975. The limit of 400 frames covers
    // the five seconds, 300 frames, between two skills.
    hero()->hp = 1000;
    const int hit = framesUntil(400, [&] { return hero()->hp < 1000; });
    ASSERT_GT(hit, 0);
    EXPECT_FLOAT_EQ(hero()->hp, 1000 - 25);
    EXPECT_EQ(brute->state, BOSS_STATE_SKILL);
}

TEST_F(WorldPlayTest, ACoinHouseAndAOnceOnlyStashNeverTakenTwice) {
    startBattle(5);
    stopSpawner();
    EXPECT_EQ(shownKey(), "c5_houses");
    tapBox();
    const int coins = hud()->coins;
    // The achievement counter is saved across battles, so the check is for one more than this
    // value.
    const int credited = SaveLoadData::loadAchievementCollect(1, 0);

    House* coinHouse = houseAt(700);
    ASSERT_NE(coinHouse, nullptr);
    standAt(700);
    tapMiddleOf(coinHouse->boundingBox());
    ASSERT_EQ(hero()->house, coinHouse);
    // Its own conversation (kept) holds the battle until tapped away.
    frames(2);
    EXPECT_EQ(shownKey(), "h5_inside");
    // The frame of the touch closes the box and starts the half second.
    driver.touchBegan(kBoxPoint);
    const int reveal = framesUntil(60, [&] { return coinHouse->used; });
    driver.touchEnded(kBoxPoint);
    EXPECT_EQ(reveal, 30);
    EXPECT_EQ(hud()->coins, coins + 40);
    EXPECT_EQ(hud()->housesEntered, 1);
    EXPECT_EQ(SaveLoadData::loadAchievementCollect(1, 0), credited + 1);
    // A second tap on the same house brings the hero out again, which he needs before he can enter
    // the next one.
    tapMiddleOf(coinHouse->boundingBox());
    EXPECT_EQ(hero()->house, nullptr);

    House* stash = houseAt(1300);
    ASSERT_NE(stash, nullptr);
    ASSERT_TRUE(stash->kept);
    standAt(1300);
    tapMiddleOf(stash->boundingBox());
    ASSERT_EQ(hero()->house, stash);
    frames(40);
    // 40 from the coin house and 100 from the stash.
    EXPECT_EQ(hud()->coins, coins + 140);
    EXPECT_TRUE(SaveLoadData::isEatItem(stash->keptItemKey(), false));

    // The next battle of the level: the stash gives nothing, but the house still counts.
    LayerGamePlay* again = LayerGamePlay::create();
    again->newGame(Level::create(5), false);
    again->replaceScene();
    again->start();
    // The fixture's helpers read the battle through layer, so it must point to the new one before
    // game(), hud() or houseAt() is used again.
    layer = again;
    frames(30);
    stopSpawner();
    tapBox();
    const int before = hud()->coins;
    // Looked up again because the old pointer belongs to the house of the earlier battle.
    stash = houseAt(1300);
    standAt(1300);
    tapMiddleOf(stash->boundingBox());
    ASSERT_EQ(hero()->house, stash);
    frames(40);
    EXPECT_TRUE(stash->used);
    // The HUD's count starts afresh with the battle, and the coin house is not visited this time.
    EXPECT_EQ(hud()->housesEntered, 1);
    EXPECT_EQ(hud()->coins, before);
}

TEST_F(WorldPlayTest, TheCarFromAHouseDrivesOverZombiesUntilTheFuelRunsOut) {
    startBattle(6);
    stopSpawner();
    EXPECT_EQ(shownKey(), "c6_car");
    tapBox();
    House* garage = houseAt(700);
    ASSERT_NE(garage, nullptr);
    standAt(700);
    tapMiddleOf(garage->boundingBox());
    frames(40);
    ASSERT_EQ(game()->cars.size(), 1u);
    Transport* car = game()->cars.at(0);
    EXPECT_FLOAT_EQ(car->fuel, 300);
    tapMiddleOf(garage->boundingBox());  // out of the house
    ASSERT_EQ(hero()->house, nullptr);
    frames(30);  // the car's show-up
    ASSERT_EQ(car->state, TRANSPORT_STATE_JUMP_OUT);
    tapMiddleOf(car->boundingBoxDoor());
    ASSERT_EQ(hero()->car, car);

    Enemy* first = placeZombie(1, car->node->getPositionX() + 500);
    Enemy* second = placeZombie(1, car->node->getPositionX() + 900);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both zombies are run over below and their hit points are read after that. The extra
    // references keep the objects alive until then, whatever the battle drops on their death.
    first->retain();
    second->retain();
    // The right button stays pressed for the whole drive, past both zombies and through the grace
    // time, and is released once the hero is out.
    driver.touchBegan(centreOf(controls()->getRightMove()), 3);
    const int dry = framesUntil(700, [&] { return car->fuel <= 0; });
    ASSERT_GT(dry, 0);
    EXPECT_LE(first->hp, 0);
    EXPECT_LE(second->hp, 0);
    EXPECT_EQ(hero()->car, car) << "still inside during the grace time";
    const int out = framesUntil(200, [&] { return hero()->car == nullptr; });
    // About a second and a half passes between the empty tank and the hero being put out; the
    // tolerance is five frames.
    EXPECT_NEAR(out, 91, 5);
    EXPECT_TRUE(hero()->node->isVisible());
    EXPECT_EQ(car->state, TRANSPORT_STATE_JUMP_OUT);
    driver.touchEnded(centreOf(controls()->getRightMove()), 3);
    first->release();
    second->release();
}

TEST_F(WorldPlayTest, TheEscortReachesSafetyAndTheWalkOffWins) {
    startBattle(7);
    stopSpawner();
    EXPECT_EQ(shownKey(), "c7_escort");
    ASSERT_EQ(box()->buttonBoard->getChildren().size(), 1u);
    const int money = SaveLoadData::loadTotalMoney(0);
    tapBox();
    EXPECT_EQ(shownKey(), "c7_escort") << "a record with buttons waits for them";
    // The button does two things in one tap: it pays 1 into the saved total and it closes the
    // record.
    driver.tapAt(centreOf(box()->buttonBoard->getChildren().at(0)));
    EXPECT_EQ(SaveLoadData::loadTotalMoney(0), money + 1);
    EXPECT_EQ(shownKey(), "none");

    Villager* villager = game()->villager;
    ASSERT_NE(villager, nullptr);
    hero()->hp = hero()->maxHp = 1e6f;
    // The escort walks the street by herself at her own pace, so the limit is generous: 6000
    // frames are 100 seconds.
    const int safe = framesUntil(6000, [&] { return villager->safe; });
    ASSERT_GT(safe, 0);
    EXPECT_FLOAT_EQ(villager->hp, villager->maxHp);
    EXPECT_GT(framesUntil(8, [&] { return game()->winArrow != nullptr; }), 0);

    // The finish lies a quarter of the visible width before the end of the map. One pixel beyond
    // it starts the walk off, and the win layer follows about 150 frames, or two and a half
    // seconds, later.
    const float finish = game()->mapNode->getContentSize().width - VisibleRect::getVisibleWidth() * 0.25f;
    hero()->node->setPositionX(finish + 1);
    const int won = framesUntil(200, [&] { return LayerWinGame::have(); });
    EXPECT_NEAR(won, 150, 3);
}

TEST_F(WorldPlayTest, TheHouseToDefendIsLostAtItsLimit) {
    startBattle(8);
    hero()->hp = hero()->maxHp = 1e6f;
    HouseMission* house = game()->houseMission;
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->allowed, 3);
    // The spawner is left running here, since the zombies it sends are what must reach the house.
    // 9000 frames give them two and a half minutes.
    const int lost = framesUntil(9000, [&] { return house->entered >= 3; });
    ASSERT_GT(lost, 0);
    EXPECT_EQ(house->infoText->getString(), "3/3");
    const int over = framesUntil(100, [&] { return LayerGameOver::have(); });
    // The loss shows about one second after the third zombie is in.
    EXPECT_NEAR(over, 60, 2);
}

}  // namespace
