// The hero's walk: speed with the weapon's slowdown, while shooting and while hurt, the screen edges, the
// walk-off and turning.
#include <gtest/gtest.h>

#include "core/VisibleRect.h"
#include "hero_fixture.h"

namespace {

using herotest::HeroFixture;

class HeroMovementTest : public HeroFixture {
protected:
    // The x step of each of the next n frames.
    std::vector<float> steps(int n) {
        std::vector<float> out;
        for (int i = 0; i < n; ++i) {
            float x = heroX();
            frames(1);
            out.push_back(heroX() - x);
        }
        return out;
    }
};

TEST_F(HeroMovementTest, StepPerFrameFollowsSpeedSlowdownShootingAndHurt) {
    const struct {
        const char* name;
        float speed, hurtSpeed, slowdown;
        bool shooting, hurt;
        float step;
    } cases[] = {
        {"plain", 5, 3, 0, false, false, 5},
        {"slowed 20 %", 5, 3, 20, false, false, 4},
        {"slowed and shooting", 5, 3, 20, true, false, 2.4f},
        {"hurt", 5, 3, 0, false, true, 3},
        {"hurt, slowed and shooting", 5, 2.5f, 20, true, true, 1.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (hero) hero->release();
        makeHero("0,colt", "0,katana", 300);
        hud->setNumberBullet(0);  // the fire control stays active but nothing is shot
        hero->speed = c.speed;
        hero->hurtSpeed = c.hurtSpeed;
        hero->weapon->moveSlowdown = c.slowdown;
        hero->moveRight();
        if (c.shooting) hero->fire();
        if (c.hurt) hero->hurtTimer = 10;
        for (float step : steps(8)) EXPECT_NEAR(step, c.step, 1e-4);
        EXPECT_FLOAT_EQ(hero->timeline->getTimeSpeed(), c.shooting ? 0.6f : 1.0f);
    }
}

TEST_F(HeroMovementTest, TheScreenEdgesStopHimUntilHeWalksOff) {
    makeHero("0,colt", "0,katana", 0);
    hero->speed = 4;
    hero->weapon->moveSlowdown = 0;
    // The body box's right edge 3 px from the screen's right edge.
    float right = VisibleRect::right().x;
    hero->node->setPositionX(0);
    float offset = hero->boundingBox().getMaxX();
    hero->node->setPositionX(right - 3 - offset);
    hero->moveRight();
    for (float step : steps(5)) EXPECT_FLOAT_EQ(step, 0);
    hero->moveFinish();
    EXPECT_TRUE(hero->finished);
    for (float step : steps(5)) EXPECT_FLOAT_EQ(step, 4);
    EXPECT_GT(hero->boundingBox().getMaxX(), right);
    // Commands are ignored once he walks off.
    hero->moveLeft();
    hero->fire();
    EXPECT_EQ(hero->moveState, PLAYER_MOVE_RIGHT);
    EXPECT_EQ(hero->attackState, PLAYER_ATTACK_NONE);

    // The left edge holds him the same way.
    if (hero) hero->release();
    makeHero("0,colt", "0,katana", 0);
    hero->speed = 4;
    hero->weapon->moveSlowdown = 0;
    hero->node->setScaleX(1);
    float left = VisibleRect::left().x;
    float toLeft = hero->boundingBox().getMinX() - heroX();
    hero->node->setPositionX(left + 3 - toLeft);
    hero->moveLeft();
    for (float step : steps(5)) EXPECT_FLOAT_EQ(step, 0);
}

TEST_F(HeroMovementTest, TurningFlipsTheScaleOnceAndRaisesTheTurnFlagOnce) {
    makeHero("0,colt", "0,katana", 600);
    game->turnFlag = false;
    hero->moveRight();  // already facing right
    frames(3);
    EXPECT_FALSE(game->turnFlag);
    hero->moveLeft();
    frames(1);
    EXPECT_FLOAT_EQ(hero->node->getScaleX(), 1);
    EXPECT_TRUE(game->turnFlag);
    game->turnFlag = false;
    frames(5);
    EXPECT_FALSE(game->turnFlag);
    hero->moveRight();
    frames(1);
    EXPECT_FLOAT_EQ(hero->node->getScaleX(), -1);
    EXPECT_TRUE(game->turnFlag);
}

TEST_F(HeroMovementTest, WalkAndIdleClipsFollowTheCommands) {
    makeHero("0,shotgun", "0,katana", 600);
    auto playing = [this](int clip) {
        int frame = hero->timeline->getCurrentFrame();
        return frame >= hero->clips[clip].start && frame <= hero->clips[clip].end;
    };
    EXPECT_TRUE(playing(CLIP_IDLE_SHOTGUN));
    hero->moveLeft();
    EXPECT_TRUE(playing(CLIP_WALK_SHOTGUN));
    EXPECT_TRUE(hero->timeline->isLoop());
    hero->idel(false);
    EXPECT_TRUE(playing(CLIP_IDLE_SHOTGUN));
    EXPECT_EQ(hero->moveState, PLAYER_MOVE_IDLE);
    // Hidden (as after a house) he shows again when he walks.
    hero->node->setVisible(false);
    hero->moveRight();
    EXPECT_TRUE(hero->node->isVisible());
}

}  // namespace
