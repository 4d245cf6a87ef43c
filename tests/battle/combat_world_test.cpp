// The combat rules where the hero meets the world: houses and their items, the car running zombies down,
// the villager as target and shield, the house to defend, bosses in the hit test, conversations, the
// objective arrow and the ways the battle is won.
#include <string>

#include "battle/Boss.h"
#include "battle/House.h"
#include "battle/HouseMission.h"
#include "battle/MBullet.h"
#include "battle/NodeConversation.h"
#include "battle/Transport.h"
#include "battle/Villager.h"
#include "core/VisibleRect.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "tests/support/CombatFixture.h"

namespace {

using testsupport::CombatFixture;

// A hit record the test hands to the battle's lists.
eng::RefPtr<MBullet> record(const eng::Rect& rect, float damage, int weaponType = 0, int direction = 2,
                            float area = -1) {
    eng::RefPtr<MBullet> bullet(MBullet::create());
    bullet->release();
    bullet->rect = rect;
    bullet->damageMin = bullet->damageMax = damage;
    bullet->weaponType = weaponType;
    bullet->direction = direction;
    bullet->area = area;
    bullet->life = 0.01f;
    return bullet;
}

class CombatWorldTest : public CombatFixture {
protected:
    static bool sceneHas(const char* name) { return runningScene()->getChildByName(name) != nullptr; }
    // Puts the hero beside a street x and lets the camera follow him there.
    void walkHeroTo(float x) {
        hero()->node->setPositionX(x);
        frames(120);
    }
    eng::Vec2 middle(const eng::Rect& box) const { return eng::Vec2(box.getMidX(), box.getMidY()); }
    // The street's conversation trigger of these keys, or none.
    eng::Node* triggerOf(const std::vector<std::string>& keys) {
        for (eng::Node* node : game()->conversationTriggers) {
            auto* info = dynamic_cast<InfoConversation*>(node->getUserObject());
            if (info && info->keys == keys) return node;
        }
        return nullptr;
    }
};

// Level 4's first house holds 40 coins: a tap on it jumps the hero in, and 30 frames after the jump's
// start the coins are there and the house is counted.
TEST_F(CombatWorldTest, CoinHouseRevealsItsCoinsHalfASecondAfterTheJump) {
    startBattle(4);
    stopSpawner();
    House* house = game()->houses.at(0);
    ASSERT_TRUE(house->isItemCoin());
    walkHeroTo(house->node->getPositionX());
    const int coins = hud()->coins;
    driver.tapAt(middle(house->boundingBox()));  // the jump starts in the first of its two frames
    ASSERT_EQ(hero()->house, house);
    EXPECT_EQ(plays("sfx/house_jump_in.mp3"), 1);
    frames(27);
    EXPECT_EQ(hud()->coins, coins) << "29 frames in";
    frames(2);
    EXPECT_EQ(hud()->coins, coins + 40) << "31 frames in";
    EXPECT_EQ(hud()->housesEntered, 1);
}

struct ItemCase {
    const char* item;
    bool kept;
    int savedBefore;
    int shown;       // the HUD's counter afterwards
    int savedAfter;  // the owned count afterwards
};

class CombatItemTest : public CombatWorldTest, public ::testing::WithParamInterface<ItemCase> {};

// A kept item adds to the owned count and shows the saved total; another only counts for this battle.
TEST_P(CombatItemTest, OtherItemsCountByKind) {
    const ItemCase& c = GetParam();
    startBattle(4);
    stopSpawner();
    if (c.savedBefore) SaveLoadData::saveItem(c.item, c.savedBefore);
    House* house = game()->houses.at(0);
    house->item = c.item;
    house->kept = c.kept;
    house->values = {3};
    game()->matchEatItem(house);
    EXPECT_EQ(hud()->items[c.item], c.shown);
    EXPECT_EQ(SaveLoadData::loadItem(c.item, 0), c.savedAfter);
    EXPECT_EQ(plays("sfx/house_item.mp3"), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CombatItemTest,
                         ::testing::Values(ItemCase{"gem", true, 5, 8, 8}, ItemCase{"gem", false, 5, 3, 5},
                                           ItemCase{"gem", false, 0, 3, 0}));

TEST_F(CombatWorldTest, BulletAndCarItemsAndAHouseWithoutItem) {
    startBattle(4);
    stopSpawner();
    House* house = game()->houses.at(1);
    ASSERT_TRUE(house->isItemCar());
    game()->matchEatItem(house);
    ASSERT_EQ(game()->cars.size(), 1u);
    EXPECT_EQ(game()->cars.at(0)->fuel, 100);
    EXPECT_EQ(game()->cars.at(0)->node->getPositionX(),
              game()->mapNode->convertToNodeSpace(middle(house->boundingBox())).x);

    const int bullets = hud()->bullets;
    house->item = "bullet";
    house->values = {25.9f};
    game()->matchEatItem(house);
    EXPECT_EQ(hud()->bullets, bullets + 25);

    house->item = "";
    game()->matchEatItem(house);
    EXPECT_EQ(plays("sfx/house_item.mp3"), 2) << "an empty house gives nothing";
}

struct CarCase {
    float speed;
    float offset;  // zombie's box middle minus the car's box middle
    float damage;
};

class CombatCarTest : public CombatWorldTest, public ::testing::WithParamInterface<CarCase> {};

// Forward, a car hits only zombies sticking out ahead of it, with its speed; reversing, only zombies
// behind it, with three times its speed.
TEST_P(CombatCarTest, CarHitsZombiesAheadOrBehindOnly) {
    const CarCase& c = GetParam();
    startBattle(4);
    stopSpawner();
    game()->addCar("car", 100, heroX() + 600);
    Transport* car = game()->cars.back();
    car->speed = c.speed;
    Enemy* zombie = placeZombie(1, heroX() + 600);
    ASSERT_NE(zombie, nullptr);
    zombie->hp = zombie->maxHp = 100;
    zombie->node->setPositionX(zombie->node->getPositionX() + c.offset);
    game()->matchEnemyCollisionWithTransport();
    EXPECT_FLOAT_EQ(zombie->hp, 100 - c.damage);
}

INSTANTIATE_TEST_SUITE_P(Speeds, CombatCarTest,
                         ::testing::Values(CarCase{4, 60, 4}, CarCase{-4, -60, 12}, CarCase{4, 0, 0},
                                           CarCase{-4, 0, 0}, CarCase{0, 60, 0}, CarCase{4, -60, 0}));

TEST_F(CombatWorldTest, CarKillFacesTheMotionAndCountsButNotAsTheHeros) {
    startBattle(4);
    stopSpawner();
    game()->addCar("car", 100, heroX() + 600);
    Transport* car = game()->cars.back();
    car->speed = -4;
    Enemy* zombie = placeZombie(1, heroX() + 540);
    ASSERT_NE(zombie, nullptr);
    zombie->hp = 5;
    eng::Node* node = zombie->node;
    game()->matchEnemyCollisionWithTransport();
    EXPECT_EQ(zombie->node, nullptr);
    EXPECT_EQ(node->getScaleX(), -1);
    frames(1);
    EXPECT_EQ(hud()->killCount, 1);
    EXPECT_EQ(hud()->hitKills, 0);
}

// A strike meeting both the villager and the hero hurts only her, until she is safe.
TEST_F(CombatWorldTest, VillagerShieldsTheHeroUntilSafe) {
    startBattle(4, [](Level* level) { addVillager(level, 300, 1); });
    stopSpawner();
    ASSERT_NE(game()->villager, nullptr);
    Villager* villager = game()->villager;
    villager->node->setPositionX(heroX());
    const eng::Rect both = hero()->boundingBox().unionWithRect(villager->boundingBox());
    const float heroHp = hero()->hp;
    game()->enemyHits.pushBack(record(both, 10).get());
    game()->matchCollisionBulletWithPlayerOrMission();
    EXPECT_FLOAT_EQ(villager->hp, 90);
    EXPECT_FLOAT_EQ(hero()->hp, heroHp);
    EXPECT_TRUE(game()->enemyHits.empty());

    villager->safe = true;
    game()->enemyHits.pushBack(record(both, 10).get());
    game()->matchCollisionBulletWithPlayerOrMission();
    EXPECT_FLOAT_EQ(villager->hp, 90);
    EXPECT_LT(hero()->hp, heroHp);
    EXPECT_EQ(game()->bloodOverlay->getOpacity(), 255);
}

TEST_F(CombatWorldTest, ZombiesTurnToTheVillagerWhileTheHeroIsInACar) {
    startBattle(4, [](Level* level) { addVillager(level, 100); });
    stopSpawner();
    Enemy* zombie = placeZombie(1, heroX() + 50);
    ASSERT_NE(zombie, nullptr);
    game()->villager->node->setPositionX(heroX() + 400);
    game()->addCar("car", 100, heroX());
    hero()->car = game()->cars.back();
    game()->matchEnemyMoveToPlayer();
    EXPECT_EQ(zombie->node->getScaleX(), -1) << "turned right, to the villager";
    hero()->car = nullptr;
    game()->matchEnemyMoveToPlayer();
    EXPECT_EQ(zombie->node->getScaleX(), 1) << "back to the hero on his left";
}

// Zombies whose left half reaches the house to defend count once each and vanish; the third of three
// allowed loses the battle.
TEST_F(CombatWorldTest, HouseToDefendIsLostAtItsLimit) {
    startBattle(4, [](Level* level) {
        eng::RefPtr<InfoHouseMission> info(InfoHouseMission::create());
        info->release();
        info->allowed = 3;
        info->x = 900;
        level->houseMissionInfo = info;
    });
    stopSpawner();
    hero()->hp = hero()->maxHp = 1e6f;
    HouseMission* house = game()->houseMission;
    ASSERT_NE(house, nullptr);
    for (int n = 1; n <= 3; ++n) {
        Enemy* zombie = placeZombie(1, house->node->getPositionX() + 40);
        ASSERT_NE(zombie, nullptr);
        game()->matchCollisionEnemyWithPlayerOrMission();
        EXPECT_EQ(house->entered, n);
        EXPECT_EQ(zombie->node, nullptr);
        if (n < 3) {
            frames(1);
            EXPECT_FALSE(game()->ended);
        }
    }
    frames(1);
    EXPECT_EQ(hud()->killCount, 0) << "zombies let in are no kills";
    EXPECT_TRUE(game()->ended);
    frames(61);
    EXPECT_TRUE(sceneHas("LayerGameOver"));
}

// A record selecting a zombie at x 500 and a boss at x 450 takes the point nearer its own side: 450
// flying right, 500 flying left; a gun without splash only hurts what stands at that point.
TEST_F(CombatWorldTest, HitPointBetweenZombieAndBossFollowsTheDirection) {
    eachOnAFreshStart({2, 1}, [&](int direction) {
        SCOPED_TRACE(direction);
        startBattle(4, [](Level* level) {
            eng::RefPtr<InfoBoss> info(InfoBoss::create());
            info->release();
            info->bossType = 1;
            info->hp = 1000;
            info->x = 450;
            level->bossInfos.pushBack(info.get());
        });
        stopSpawner();
        ASSERT_EQ(game()->bosses.size(), 1u);
        Boss* boss = game()->bosses.at(0);
        boss->setActive(true);
        Enemy* zombie = placeZombie(1, 500);
        ASSERT_NE(zombie, nullptr);
        frames(20);
        boss->node->setPositionX(boss->node->getPositionX() + (450 - boss->boundingBox().getMidX()));
        zombie->node->setPositionX(zombie->node->getPositionX() + (500 - zombie->boundingBox().getMidX()));
        const float bossHp = boss->hp;
        const eng::Rect box(400, 0, 200, 720);
        game()->playerHits.pushBack(record(box, 10, 2, direction).get());
        game()->matchCollisionBulletWithEnemy();
        EXPECT_TRUE(game()->playerHits.empty());
        EXPECT_EQ(zombie->hp < 30, direction == 1) << "hit at 500";
        EXPECT_EQ(boss->hp < bossHp, direction == 2) << "hit at 450";
    });
}

// A shotgun record with splash that selects two zombies, the first of which dies: one kill counted.
TEST_F(CombatWorldTest, ShotgunSplashCountsOnlyItsKills) {
    startBattle(4);
    stopSpawner();
    Enemy* nearest = placeZombie(1, heroX() + 200);
    Enemy* next = placeZombie(1, heroX() + 250);
    ASSERT_NE(next, nullptr);
    frames(20);
    const eng::Rect box = nearest->boundingBox().unionWithRect(next->boundingBox());
    game()->playerHits.pushBack(record(box, 40, 3, 2, 100).get());
    game()->matchCollisionBulletWithEnemy();
    EXPECT_EQ(nearest->node, nullptr);
    EXPECT_GT(next->hp, 0);
    EXPECT_LT(next->hp, 30);
    EXPECT_EQ(hud()->hitKills, 1);
    EXPECT_TRUE(game()->playerHits.empty());
}

TEST_F(CombatWorldTest, ConversationsIdleAndReleaseTheZombies) {
    startBattle(4);
    stopSpawner();
    Enemy* zombie = placeZombie(1, heroX() + 400, true);
    frames(30);
    ASSERT_EQ(zombie->state, ENEMY_STATE_WALK);
    game()->matchShowConversation();
    EXPECT_EQ(zombie->state, ENEMY_STATE_IDLE);
    game()->matchHideConversation();
    EXPECT_EQ(zombie->state, ENEMY_STATE_WALK);
}

// With a goal house the street's end wins nothing; the arrow stands over the house once it is on screen,
// and jumping into it wins half a second later.
TEST_F(CombatWorldTest, GoalHouseIsTheOnlyWayToWin) {
    startBattle(4);
    stopSpawner();
    hero()->hp = hero()->maxHp = 1e6f;
    House* house = game()->houses.at(0);
    house->goal = true;
    driver.tapAt(middle(house->boundingBox()));  // out of reach: nothing happens
    walkHeroTo(house->node->getPositionX());
    driver.tapAt(middle(house->boundingBox()));
    ASSERT_EQ(hero()->house, house);
    EXPECT_FALSE(game()->ended) << "before the arrow a goal house is only a house";
    frames(60);
    ASSERT_EQ(hero()->house, nullptr) << "out again after a second";

    hud()->plusEnemy(6);
    frames(2);
    ASSERT_NE(game()->winArrow, nullptr);
    const eng::Rect box = house->boundingBox();
    EXPECT_EQ(game()->winArrow->getRotation(), 90);
    EXPECT_EQ(game()->winArrow->getPosition(), middle(box));
    hero()->node->setPositionX(game()->mapNode->getContentSize().width);
    frames(2);
    EXPECT_FALSE(game()->ended) << "the street's end does not win";
    walkHeroTo(house->node->getPositionX());
    driver.tapAt(middle(house->boundingBox()));  // two frames, the jump in the first
    EXPECT_TRUE(game()->ended);
    int opened = -1;
    for (int n = 1; n <= 60 && opened < 0; ++n) {
        frames(1);
        if (sceneHas("LayerWinGame")) opened = n + 2;
    }
    EXPECT_GE(opened, 29);
    EXPECT_LE(opened, 31);
}

TEST_F(CombatWorldTest, ArrowPointsAlongTheStreetToAnOffScreenTarget) {
    startBattle(4);
    stopSpawner();
    House* house = game()->houses.at(0);
    house->goal = true;
    hud()->plusEnemy(6);
    frames(2);
    ASSERT_NE(game()->winArrow, nullptr);
    EXPECT_EQ(game()->winArrow->getPosition(), VisibleRect::right()) << "the house lies ahead, off screen";
    EXPECT_EQ(game()->winArrow->getRotation(), 0);
    walkHeroTo(house->node->getPositionX() + 1500);
    EXPECT_EQ(game()->winArrow->getPosition(), VisibleRect::left()) << "the house lies behind";
    EXPECT_EQ(game()->winArrow->getRotation(), 180);
}

// Reaching the street's end in a car: he leaves it as by the controls and walks off; the win follows.
TEST_F(CombatWorldTest, HeroAtTheEndInACarLeavesItAndWalksOff) {
    startBattle(4);
    stopSpawner();
    hero()->hp = hero()->maxHp = 1e6f;
    game()->addCar("car", 100, heroX());
    Transport* car = game()->cars.back();
    hero()->car = car;
    hero()->node->setVisible(false);
    car->requestedSpeed = 10;
    hud()->plusEnemy(6);
    frames(2);
    const float end = game()->mapNode->getContentSize().width - VisibleRect::getVisibleWidth() * 0.25f + 5;
    car->node->setPositionX(end);
    hero()->node->setPositionX(end);
    game()->matchEndGame();
    EXPECT_EQ(hero()->car, nullptr);
    EXPECT_TRUE(hero()->node->isVisible());
    EXPECT_EQ(car->requestedSpeed, 0) << "the empty car coasts to a stop";
    EXPECT_TRUE(hero()->finished);
    frames(152);
    EXPECT_TRUE(sceneHas("LayerWinGame"));
}

// A "people" house that is the third house of the level but the first people house completes icon 0.
TEST_F(CombatWorldTest, PeopleHouseCompletesItsOwnIcon) {
    startBattle(4, [](Level* level) {
        for (int n = 0; n < 2; ++n) {
            eng::RefPtr<InfoHouse> info(InfoHouse::create());
            info->release();
            info->houseKind = 1;
            info->item = "people";
            info->values = {30, 1};
            info->x = 2600 + 300 * n;
            level->houses.pushBack(info.get());
        }
    });
    stopSpawner();
    ASSERT_EQ(game()->houses.size(), 4u);
    ASSERT_EQ(hud()->peopleIcons.size(), 2u);
    game()->matchEatItem(game()->houses.at(3));
    EXPECT_TRUE(hud()->peopleIcons.at(1)->getChildByName("complete")->isVisible());
    EXPECT_FALSE(hud()->peopleIcons.at(0)->getChildByName("complete")->isVisible());
    game()->matchEatItem(game()->houses.at(2));
    EXPECT_TRUE(hud()->peopleIcons.at(0)->getChildByName("complete")->isVisible());
    EXPECT_TRUE(hud()->isSavedAllPeople());
    EXPECT_EQ(plays("sfx/house_save_people.mp3"), 2);
}

// Standing on a conversation trigger opens the box within six frames; it holds the frame and idles the
// zombies; the hero inside a house triggers nothing.
TEST_F(CombatWorldTest, ConversationTriggerOpensTheBoxAndHoldsTheFrame) {
    startBattle(1);
    stopSpawner();
    ASSERT_NE(game()->conversation, nullptr);
    Enemy* zombie = placeZombie(1, heroX() + 900, true);
    ASSERT_NE(zombie, nullptr);
    frames(30);
    ASSERT_FALSE(game()->conversation->isVisible());
    eng::Node* trigger = triggerOf({"c_intro"});
    ASSERT_NE(trigger, nullptr);
    hero()->node->setPositionX(trigger->getPositionX() + 10);
    int shown = -1;
    for (int n = 1; n <= 6 && shown < 0; ++n) {
        frames(1);
        if (game()->conversation->isVisible()) shown = n;
    }
    ASSERT_GT(shown, 0);
    EXPECT_EQ(zombie->state, ENEMY_STATE_IDLE);
    const float clock = hud()->elapsedTime;
    const float x = zombie->node->getPositionX();
    frames(20);
    EXPECT_EQ(hud()->elapsedTime, clock) << "the frame is held";
    EXPECT_EQ(zombie->node->getPositionX(), x);
}

// A box the controller makes itself, when the battle has none, is the battle's box: it stays open while
// the frame holds and the zombies stand, as the box the scene assembly makes does.
TEST_F(CombatWorldTest, ABoxTheControllerMakesIsTheBattlesBox) {
    startBattle(1);
    stopSpawner();
    ASSERT_NE(game()->conversation, nullptr);
    game()->conversation->removeFromParent();
    game()->conversation = nullptr;
    Enemy* zombie = placeZombie(1, heroX() + 900, true);
    ASSERT_NE(zombie, nullptr);
    frames(30);
    eng::Node* trigger = triggerOf({"c_intro"});
    ASSERT_NE(trigger, nullptr);
    hero()->node->setPositionX(trigger->getPositionX() + 10);
    frames(12);
    NodeConversation* box = game()->conversation;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getParent(), game()->getParent());
    EXPECT_EQ(box->getName(), "NodeConversation");
    EXPECT_EQ(box->game, game());
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(zombie->state, ENEMY_STATE_IDLE);
    const float clock = hud()->elapsedTime;
    frames(20);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(hud()->elapsedTime, clock) << "the frame is held";
}

TEST_F(CombatWorldTest, ZombieBesideTheVillagerStrikesHer) {
    startBattle(4, [](Level* level) { addVillager(level, 1200); });
    stopSpawner();
    Villager* villager = game()->villager;
    ASSERT_NE(villager, nullptr);
    Enemy* zombie = placeZombie(1, villager->node->getPositionX() + 60);
    ASSERT_NE(zombie, nullptr);
    frames(24);  // risen, then the frame's strike check sends it at her
    EXPECT_TRUE(zombie->isAttacking());
    villager->safe = true;
    zombie->move();
    game()->matchCollisionEnemyWithPlayerOrMission();
    EXPECT_FALSE(zombie->isAttacking()) << "a safe villager is no target";
}

// A boss wakes within one screen of the hero, strikes when its strike box reaches him, and walks on
// while he hides in a car.
TEST_F(CombatWorldTest, BossWakesStrikesAndWalksWhileTheHeroHides) {
    startBattle(4, [](Level* level) {
        eng::RefPtr<InfoBoss> info(InfoBoss::create());
        info->release();
        info->bossType = 1;
        info->hp = 1000;
        info->speed = 0;
        info->x = 3000;
        level->bossInfos.pushBack(info.get());
    });
    stopSpawner();
    hero()->hp = hero()->maxHp = 1e6f;
    Boss* boss = game()->bosses.at(0);
    game()->matchActiveBoss();
    EXPECT_FALSE(boss->active) << "more than a screen away";
    boss->node->setPositionX(heroX() + 100);
    game()->matchActiveBoss();
    ASSERT_TRUE(boss->active);
    EXPECT_EQ(boss->state, BOSS_STATE_WALK);
    game()->matchBossChangeAttackState();
    EXPECT_TRUE(boss->isAttacking());
    game()->addCar("car", 100, heroX());
    hero()->car = game()->cars.back();
    game()->matchBossChangeAttackState();
    EXPECT_FALSE(boss->isAttacking());
    EXPECT_EQ(boss->state, BOSS_STATE_WALK);
}

// A tap on a car door out of the hero's reach takes nothing, so the house under the same point is tried.
TEST_F(CombatWorldTest, DoorOutOfReachLeavesTheTapToTheHouse) {
    startBattle(4);
    stopSpawner();
    House* house = game()->houses.at(0);
    const float x = house->node->getPositionX();
    walkHeroTo(x - 60);
    game()->addCar("car", 50, x + 50);
    Transport* car = game()->cars.back();
    const eng::Rect door = car->boundingBoxDoor();
    const eng::Rect houseBox = house->boundingBox();
    const eng::Vec2 point(door.getMidX(), houseBox.getMinY() + 10);
    ASSERT_TRUE(door.containsPoint(point));
    ASSERT_TRUE(houseBox.containsPoint(point));
    ASSERT_FALSE(hero()->boundingBox().intersectsRect(door));
    driver.tapAt(point);
    EXPECT_EQ(hero()->car, nullptr);
    EXPECT_EQ(hero()->house, house);
}

}  // namespace
