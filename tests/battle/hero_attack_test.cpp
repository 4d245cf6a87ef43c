// The hero's attacks, frame by frame: the shot pipeline, keep-shoot and single-shot guns, the melee blow,
// the bazooka's recoil, empty stock, hurt time, the boosts and the stay in a house or a dry car.
#include <gtest/gtest.h>

#include "battle/House.h"
#include "battle/Transport.h"
#include "core/VisibleRect.h"
#include "hero_fixture.h"

namespace {

using herotest::HeroFixture;

// A fresh hero's first frame runs phase 0, so frames 2, 6, 10, ... are the attack steps and 4, 8, 12, ...
// the record steps.
class HeroAttackTest : public HeroFixture {
protected:
    // Steps up to `limit` frames; the frame (counted from 1 at the call) in which the record count first
    // exceeds `before`, or -1.
    int framesUntilRecord(int limit, std::size_t before = 0) {
        for (int n = 1; n <= limit; ++n) {
            frames(1);
            if (records() > before) return n;
        }
        return -1;
    }
    MBullet* lastRecord() const { return game->playerHits.back(); }
    std::size_t streetChildren() const { return street->getChildrenCount(); }
};

TEST_F(HeroAttackTest, AShotStartsAtTheNextAttackStepAndItsRecordComesTwoFramesLater) {
    // Frames stepped before the touch; the touch is handled at the start of the next frame.
    const struct {
        int before;
        int attackFrame;  // counted from the first frame after the touch
        int recordFrame;
    } cases[] = {{0, 2, 4}, {1, 1, 3}, {2, 4, 6}, {3, 3, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        if (hero) hero->release();
        game->playerHits.clear();
        makeHero("0,colt", "0,katana");
        frames(c.before);
        int stock = hud->bullets;
        std::size_t street = streetChildren();
        eng::AudioEngine::clearCalls();
        hero->fire();
        EXPECT_EQ(hero->attackState, PLAYER_ATTACK_SHOOT);
        int attack = -1;
        int record = -1;
        for (int n = 1; n <= 8 && record < 0; ++n) {
            frames(1);
            if (attack < 0 && plays("sfx/gun_colt_1.mp3") == 1) attack = n;
            if (records() == 1) record = n;
        }
        EXPECT_EQ(attack, c.attackFrame);
        EXPECT_EQ(record, c.recordFrame);
        ASSERT_EQ(records(), 1u);
        MBullet* shot = lastRecord();
        EXPECT_FLOAT_EQ(shot->life, 0.01f);
        EXPECT_EQ(shot->weaponType, WEAPON_COLT);
        EXPECT_EQ(shot->direction, 2);  // facing right
        EXPECT_EQ(shot->rect, hero->weapon->boundingBoxAttack(-1));
        EXPECT_FLOAT_EQ(shot->knockBack, hero->weapon->knockBack);
        EXPECT_FLOAT_EQ(shot->area, -1);
        EXPECT_FLOAT_EQ(shot->damageMin, hero->damageBonus + hero->weapon->damageMin);
        EXPECT_FLOAT_EQ(shot->damageMax, hero->damageBonus + hero->weapon->damageMax);
        EXPECT_EQ(hud->bullets, stock - 1);
        EXPECT_EQ(streetChildren(), street + 1);  // the casing
    }
}

TEST_F(HeroAttackTest, AColtFiresOncePerTouchWhileAnAkRepeatsWhileFireIsHeld) {
    makeHero("0,colt,1,ak", "0,katana");
    hero->fire();
    frames(60);
    EXPECT_EQ(records(), 1u);
    hero->fire();  // a second touch once the colt has cooled down
    frames(8);
    EXPECT_EQ(records(), 2u);
    hero->fire();  // a touch while it cools down is ignored
    frames(60);
    EXPECT_EQ(records(), 2u);
    hero->setNotAttack();

    hold("ak");
    game->playerHits.clear();
    int stock = hud->bullets;
    hero->fire();
    std::vector<int> at;
    for (int n = 1; n <= 64; ++n) {
        std::size_t before = records();
        frames(1);
        if (records() > before) at.push_back(n);
    }
    // A cooldown of 0.12 s is over at every second attack step: one shot every 8 frames.
    ASSERT_EQ(at.size(), 8u);
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], 8);
    EXPECT_EQ(hud->bullets, stock - 8);
    hero->setNotAttack();
    frames(16);
    EXPECT_EQ(records(), 8u);
}

TEST_F(HeroAttackTest, AThirtyFrameBlowLandsSixToNineFramesAfterTheTouch) {
    const struct {
        int before;
        int recordAfterTouchFrame;  // frames after the frame that handles the touch
    } cases[] = {{0, 7}, {1, 6}, {2, 9}, {3, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        if (hero) hero->release();
        game->playerHits.clear();
        makeHero("0,colt", "0,katana");
        ASSERT_EQ(hero->clips[CLIP_BEAT_KATANA].end - hero->clips[CLIP_BEAT_KATANA].start, 30);
        frames(c.before);
        int stock = hud->bullets;
        hero->beat(false);
        hero->beat(false);  // a second touch does not restart it
        int record = framesUntilRecord(12);
        EXPECT_EQ(record - 1, c.recordAfterTouchFrame);
        ASSERT_EQ(records(), 1u);
        MBullet* blow = lastRecord();
        EXPECT_FLOAT_EQ(blow->life, 0.09f);
        EXPECT_EQ(blow->weaponType, WEAPON_KATANA);
        EXPECT_EQ(hud->bullets, stock);
        EXPECT_EQ(hero->weapon->key, "katana");
    }
}

TEST_F(HeroAttackTest, TheGunIsBackHalfASecondAfterTheBlowStartsAndAQueuedShotFollows) {
    makeHero("0,colt", "0,katana");
    hero->beat(false);
    frames(2);  // frame 2 starts the blow
    ASSERT_EQ(hero->attackState, PLAYER_ATTACK_BEAT);
    EXPECT_FLOAT_EQ(hero->bulletDelay, 0.125f);
    hero->fire();  // remembered during the blow
    EXPECT_TRUE(hero->fireQueued);
    EXPECT_EQ(hero->attackState, PLAYER_ATTACK_BEAT);
    frames(28);
    EXPECT_EQ(hero->weapon->key, "katana");
    frames(3);
    EXPECT_EQ(hero->weapon->key, "colt");
    EXPECT_EQ(hero->attackState, PLAYER_ATTACK_SHOOT);
    EXPECT_TRUE(hero->attackRequested);
    EXPECT_GT(framesUntilRecord(8, 1), 0);
    EXPECT_EQ(lastRecord()->weaponType, WEAPON_COLT);
}

TEST_F(HeroAttackTest, ABazookaRecoilPushesBackTenSevenFourOneAndStopsAtTheScreenEdge) {
    for (bool nearEdge : {false, true}) {
        SCOPED_TRACE(nearEdge);
        if (hero) hero->release();
        game->playerHits.clear();
        makeHero("0,bazooka", "0,katana", 640);
        hero->weapon->recoil = 10;
        if (nearEdge) {
            // Facing right, pushed left: the body box's left edge 15 px inside the screen.
            float toLeft = hero->boundingBox().getMinX() - heroX();
            hero->node->setPositionX(VisibleRect::left().x + 15 - toLeft);
        }
        hero->fire();
        float x = heroX();
        ASSERT_GT(framesUntilRecord(20), 0);
        std::vector<float> moves{heroX() - x};
        for (int n = 0; n < 5; ++n) {
            x = heroX();
            frames(1);
            moves.push_back(heroX() - x);
        }
        std::vector<float> expected =
            nearEdge ? std::vector<float>{-10, 0, -4, 0, 0, 0} : std::vector<float>{-10, -7, -4, -1, 0, 0};
        EXPECT_EQ(moves, expected);
        EXPECT_GT(hero->shootTimer, 0);
        EXPECT_EQ(lastRecord()->weaponType, WEAPON_BAZOOKA);
    }
}

TEST_F(HeroAttackTest, WithoutEnoughBulletsNothingIsShotAndTheStockStays) {
    makeHero("0,ak,1,bazooka", "0,katana");
    for (int stock : {0, 2}) {
        SCOPED_TRACE(stock);
        hud->setNumberBullet(stock);
        hold(stock == 0 ? "ak" : "bazooka");  // the bazooka takes 3 a shot
        std::size_t street = streetChildren();
        eng::AudioEngine::clearCalls();
        hero->fire();
        frames(60);
        EXPECT_EQ(records(), 0u);
        EXPECT_EQ(hud->bullets, stock);
        EXPECT_EQ(streetChildren(), street);
        EXPECT_EQ(plays("sfx/gun_ak_1.mp3") + plays("sfx/gun_banzooka_explode.mp3"), 0);
        hero->setNotAttack();
    }
}

TEST_F(HeroAttackTest, AHurtHeroCannotShootButCanStrike) {
    makeHero("0,colt", "0,katana");
    hero->hurtTimer = 1;
    hero->fire();
    frames(12);
    EXPECT_EQ(records(), 0u);
    hero->setNotAttack();
    hero->beat(false);
    EXPECT_GT(framesUntilRecord(12), 0);
    EXPECT_EQ(lastRecord()->weaponType, WEAPON_KATANA);
}

TEST_F(HeroAttackTest, StrengthAddsHalfTheBonusAndAttackingEndsInvisibilityAtTheRecord) {
    makeHero("0,colt", "0,katana");
    hero->damageBonus = 10;
    hero->weapon->damageMin = 20;
    hero->weapon->damageMax = 30;
    hero->strengthTimer = 5;
    hero->boostNode->setVisible(true);
    hero->invisibleTimer = 5;
    hero->bodyBone->setVisible(false);
    hero->fire();
    frames(2);  // the shot starts
    EXPECT_FALSE(hero->bodyBone->isVisible());
    EXPECT_EQ(records(), 0u);
    frames(2);  // the record
    ASSERT_EQ(records(), 1u);
    EXPECT_TRUE(hero->bodyBone->isVisible());
    EXPECT_FLOAT_EQ(hero->invisibleTimer, 0);
    EXPECT_FLOAT_EQ(lastRecord()->damageMin, 35);
    EXPECT_FLOAT_EQ(lastRecord()->damageMax, 45);

    // The strength glow goes when its time is up (1/15 s every fourth frame).
    hero->strengthTimer = 0.1f;
    frames(8);
    EXPECT_FALSE(hero->boostNode->isVisible());
    hero->setNotAttack();
    frames(30);  // the colt cools down
    hero->fire();
    frames(8);
    ASSERT_EQ(records(), 2u);
    EXPECT_FLOAT_EQ(lastRecord()->damageMin, 30);
}

TEST_F(HeroAttackTest, ASwitchBeforeTheRecordKeepsTheRecordAndCostOfTheGunThatFired) {
    makeHero("0,bazooka,1,colt", "0,katana");
    int stock = hud->bullets;
    hero->fire();
    frames(2);  // the rocket is fired; its record comes half way through the clip
    hero->changeGunWeapon();
    EXPECT_EQ(hero->weapon->key, "colt");
    ASSERT_GT(framesUntilRecord(20), 0);
    EXPECT_EQ(lastRecord()->weaponType, WEAPON_BAZOOKA);
    EXPECT_EQ(hud->bullets, stock - 3);
}

TEST_F(HeroAttackTest, InsideAHouseHeStopsAttackingAndComesOutAfterSixteenHouseSteps) {
    makeHero("0,colt", "0,katana");
    House* house = House::create();
    hero->fire();
    hero->jumpInHouse(eng::Vec2(heroX() + 100, 164));
    hero->house = house;
    frames(2);
    EXPECT_EQ(hero->attackState, PLAYER_ATTACK_NONE);  // though fire is held
    EXPECT_EQ(records(), 0u);
    frames(38);  // landed and hidden
    EXPECT_FALSE(hero->node->isVisible());
    eng::AudioEngine::clearCalls();
    // 1 s less 1/15 s per house step: exactly 15 steps would reach 0, but in single precision the 15th
    // leaves a little above 0, so the hero comes out at the 16th house step (frame 61).
    int out = -1;
    for (int n = 41; n <= 80 && out < 0; ++n) {
        frames(1);
        if (!hero->house) out = n;
    }
    EXPECT_EQ(out, 61);
    EXPECT_EQ((out - 1) / 4 + 1, 16);
    EXPECT_TRUE(hero->node->isVisible());
    EXPECT_EQ(plays("sfx/house_jump_in.mp3"), 1);
    house->release();
}

TEST_F(HeroAttackTest, RidingFollowsTheCarAndADryCarPutsHimOut) {
    makeHero("0,colt", "0,katana", 500);
    Transport* car = Transport::create();
    eng::Node* body = eng::Node::create();
    street->addChild(body);
    body->setPositionX(720);
    car->node = body;
    car->outOfFuelTimer = 1.5f;
    car->speed = -3;
    car->requestedSpeed = -8;
    hero->car = car;
    hero->node->setVisible(false);
    frames(1);
    EXPECT_FLOAT_EQ(heroX(), 720);
    EXPECT_FLOAT_EQ(hero->node->getScaleX(), 1);  // the car drives left
    car->speed = 4;
    frames(4);
    EXPECT_FLOAT_EQ(hero->node->getScaleX(), -1);
    EXPECT_EQ(hero->car, car);
    EXPECT_FALSE(hero->node->isVisible());

    car->outOfFuelTimer = 0;
    frames(4);  // the next house-and-car step
    EXPECT_EQ(hero->car, nullptr);
    EXPECT_TRUE(hero->node->isVisible());
    EXPECT_EQ(car->state, TRANSPORT_STATE_JUMP_OUT);
    EXPECT_FLOAT_EQ(car->requestedSpeed, 0);
    car->node = nullptr;
    car->release();
}

}  // namespace
