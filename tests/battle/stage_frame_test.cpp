// The battle's staging and frame: the walk in, a start position, the camera after a turn, the street tiles,
// the street's ends, and the overlays that hold the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/ControlNode.h"
#include "battle/Hud.h"
#include "battle/MainGame.h"
#include "battle/Player.h"
#include "core/VisibleRect.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "screens/LayerMissionInfo.h"
#include "stage_fixture.h"

namespace {

using stagetest::StageFixture;

class StageFrameTest : public StageFixture {};

// Level 10 has no start: the hero walks in from x = -200 with the controls off, and play begins in the frame
// that finds him a third of the way in; the clocks and the spawner first run in the frame after it.
TEST_F(StageFrameTest, IntroWalkStartsPlayAtAThirdOfTheScreen) {
    openBattle(10);
    EXPECT_FLOAT_EQ(heroNode()->getPositionX(), -200);
    EXPECT_FALSE(game()->started);
    EXPECT_FALSE(battle->control->isEnabled());

    float before = heroNode()->getPositionX();
    int frames = 0;
    while (!game()->started && frames < 600) {
        before = heroNode()->getPositionX();
        driver.step();
        ++frames;
        if (!game()->started) {
            EXPECT_FALSE(battle->control->isEnabled());
            EXPECT_EQ(updateHudType, 0);
            EXPECT_EQ(updateLevelType, 0);
        }
    }
    ASSERT_TRUE(game()->started);
    // The frame that started play found him at or past a third; the one before did not.
    EXPECT_GE(before, third());
    EXPECT_TRUE(battle->control->isEnabled());
    EXPECT_EQ(updateHudType, 0);
    EXPECT_EQ(updateLevelType, 0);
    EXPECT_EQ(countUpdateType, 0);

    driver.step();
    EXPECT_EQ(updateHudType, 1);
    EXPECT_EQ(updateLevelType, 1);
    EXPECT_EQ(countUpdateType, 1);
}

// What the finger holds on the controls when play begins is what the hero does next.
TEST_F(StageFrameTest, HeldDirectionAtTheStartOfPlay) {
    struct Case {
        const char* name;
        bool holdRight;
        bool walksOn;
    };
    for (const Case& c : {Case{"released", false, false}, Case{"holding right", true, true}}) {
        SCOPED_TRACE(c.name);
        openBattle(10);
        if (c.holdRight) hold(battle->control->getRightMove());
        while (!game()->started) driver.step();
        if (c.holdRight) {
            EXPECT_EQ(battle->control->getHeldDirection(), CONTROL_HELD_RIGHT);
        }
        driver.step();
        float x = heroNode()->getPositionX();
        driver.step(10);
        if (c.walksOn) {
            EXPECT_GT(heroNode()->getPositionX(), x + 10 * 2);
            EXPECT_EQ(hero()->moveState, PLAYER_MOVE_RIGHT);
        } else {
            EXPECT_FLOAT_EQ(heroNode()->getPositionX(), x);
            EXPECT_EQ(hero()->moveState, PLAYER_MOVE_IDLE);
        }
        if (c.holdRight) release(battle->control->getRightMove());
        driver.step();
    }
}

// A map with a start: play runs at once, the hero faces right, and once the camera has settled he stands
// a third of the way into the screen.
TEST_F(StageFrameTest, StartPositionStandsAThirdIn) {
    writeStreet(30, 120, 2000);
    openBattle(30);
    EXPECT_TRUE(game()->started);
    EXPECT_TRUE(battle->control->isEnabled());
    EXPECT_FLOAT_EQ(heroNode()->getScaleX(), -1);
    EXPECT_FLOAT_EQ(heroNode()->getPositionX(), 2000);
    driver.step(30);
    EXPECT_NEAR(heroScreenX(), third(), 0.01);
    EXPECT_FLOAT_EQ(heroNode()->getPositionX(), 2000);
}

// The camera's steps after a turn: 55 less 4 a frame down to 15 far from the ends, 23 less 4 near the
// right end; never past the edge of the hero's zone.
TEST_F(StageFrameTest, CameraSpeedAfterATurn) {
    struct Case {
        const char* name;
        int tiles;
        float start;
        std::vector<float> left;   // the first steps after turning left
        std::vector<float> right;  // the first steps after turning back right
    };
    const Case cases[] = {
        {"far from the ends", 300, 9000, {51, 47, 43, 39, 35, 31, 27, 23, 19, 15}, {51, 47, 43, 39}},
        {"near the right end", 120, 6800, {15, 15, 15, 15}, {19, 15, 15}},
    };
    int level = 31;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeStreet(level, c.tiles, c.start);
        openBattle(level++);
        driver.step(40);  // settle at a third
        ASSERT_NEAR(heroScreenX(), third(), 0.01);

        // Walking left the camera never pushes the hero past two thirds, walking right never short of one.
        auto steps = [&](eng::Node* area, std::size_t count, bool left) {
            std::vector<float> seen;
            hold(area);
            for (int frame = 0; frame < 200 && seen.size() < count; ++frame) {
                float x = mapX();
                driver.step();
                float moved = std::fabs(mapX() - x);
                if (moved > 0.001f || !seen.empty()) seen.push_back(moved);
                if (left) {
                    EXPECT_LE(heroScreenX(), 2 * third() + 0.01f);
                } else if (!seen.empty()) {
                    EXPECT_GE(heroScreenX(), third() - 0.01f);
                }
            }
            release(area);
            driver.step();
            return seen;
        };
        std::vector<float> left = steps(battle->control->getLeftMove(), c.left.size(), true);
        ASSERT_EQ(left.size(), c.left.size());
        for (std::size_t i = 0; i < left.size(); ++i) EXPECT_NEAR(left[i], c.left[i], 0.01) << "step " << i;
        driver.step(60);
        std::vector<float> right = steps(battle->control->getRightMove(), c.right.size(), false);
        ASSERT_EQ(right.size(), c.right.size());
        for (std::size_t i = 0; i < right.size(); ++i)
            EXPECT_NEAR(right[i], c.right[i], 0.01) << "step " << i;
    }
}

// Two street tiles and two wall tiles leapfrog ahead of the hero: walking right, the first moves beyond
// the second in the step in which its right edge reaches the screen's left edge.
TEST_F(StageFrameTest, StreetTilesLeapfrog) {
    writeStreet(33, 300, 1000);
    openBattle(33);
    eng::Vector<eng::Sprite*>& tiles = game()->backgroundTiles;
    float width = tiles.at(0)->getContentSize().width;
    ASSERT_GT(width, VisibleRect::getVisibleWidth());
    auto worldX = [&](float x) { return game()->mapNode->convertToWorldSpace(eng::Vec2(x, 0)).x; };
    int leaps = 0;
    hold(battle->control->getRightMove());
    for (int frame = 0; frame < 900; ++frame) {
        eng::Sprite* first = tiles.at(0);
        driver.step();
        if (tiles.at(0) != first) ++leaps;
        // The pairs stay side by side, walls under their streets, and the first tile covers the left edge.
        EXPECT_FLOAT_EQ(tiles.at(1)->getPositionX(), tiles.at(0)->getPositionX() + width);
        EXPECT_FLOAT_EQ(tiles.at(2)->getPositionX(), tiles.at(0)->getPositionX());
        EXPECT_FLOAT_EQ(tiles.at(3)->getPositionX(), tiles.at(1)->getPositionX());
        EXPECT_GT(worldX(tiles.at(0)->getPositionX() + width), 0);
        EXPECT_LE(worldX(tiles.at(0)->getPositionX()), 0);
    }
    release(battle->control->getRightMove());
    EXPECT_GE(leaps, 2);

    // Walking back left, the second tile moves before the first once its left edge is past the right edge.
    leaps = 0;
    driver.step();
    hold(battle->control->getLeftMove());
    for (int frame = 0; frame < 900; ++frame) {
        eng::Sprite* second = tiles.at(1);
        driver.step();
        if (tiles.at(1) != second) ++leaps;
        EXPECT_FLOAT_EQ(tiles.at(1)->getPositionX(), tiles.at(0)->getPositionX() + width);
        EXPECT_LT(worldX(tiles.at(1)->getPositionX()), VisibleRect::right().x);
    }
    release(battle->control->getLeftMove());
    EXPECT_GE(leaps, 2);
}

// At both ends of the street the view stops with the street's end on the screen's edge; the background
// does not move in the step that clamps at the right end.
TEST_F(StageFrameTest, StreetEndsClampTheView) {
    writeStreet(34, 40, 900);  // 2560 pixels
    openBattle(34);
    float length = 40 * 64;
    float rightEnd = VisibleRect::right().x - length;
    hold(battle->control->getRightMove());
    bool clamped = false;
    for (int frame = 0; frame < 400; ++frame) {
        float bgBefore = game()->background->getPositionX();
        float before = mapX();
        driver.step();
        EXPECT_GE(mapX(), rightEnd - 0.01f);
        if (!clamped && std::fabs(mapX() - rightEnd) < 0.01f && before != mapX()) {
            clamped = true;
            EXPECT_FLOAT_EQ(game()->background->getPositionX(), bgBefore);
        }
    }
    release(battle->control->getRightMove());
    EXPECT_TRUE(clamped);
    EXPECT_FLOAT_EQ(mapX(), rightEnd);

    driver.step();
    hold(battle->control->getLeftMove());
    for (int frame = 0; frame < 600; ++frame) {
        driver.step();
        EXPECT_LE(mapX(), VisibleRect::left().x + 0.01f);
    }
    release(battle->control->getLeftMove());
    EXPECT_FLOAT_EQ(mapX(), VisibleRect::left().x);
}

// A hero inside a house never moves the camera; standing inside the middle third, nothing moves either.
TEST_F(StageFrameTest, CameraRestsInTheZoneAndInsideAHouse) {
    writeStreet(
        35, 120, 3000, "",
        "<objectgroup name=\"houses\"><object name=\"1\" type=\"0,coin,n,50\" x=\"3300\"/></objectgroup>\n");
    openBattle(35);
    driver.step(40);
    ASSERT_EQ(game()->houses.size(), 1u);
    float x = mapX();
    game()->scrollMap(false);
    EXPECT_FLOAT_EQ(mapX(), x);
    heroNode()->setPositionX(heroNode()->getPositionX() + 300);  // past the zone's edge
    hero()->house = game()->houses.at(0);
    game()->scrollMap(false);
    EXPECT_FLOAT_EQ(mapX(), x);
    hero()->house = nullptr;
    game()->scrollMap(false);
    EXPECT_LT(mapX(), x);
}

// The street is scaled down and lifted on 4:3 and 3:2 screens; the HUD's goal row sits a little higher on
// 4:3 screens.
TEST_F(StageFrameTest, ScreenRatioScalesTheStreetAndMovesTheGoalRow) {
    struct Case {
        float width, height, scale, lift, rowY;
    };
    const Case cases[] = {
        {1280, 720, 1.0f, 0, -180}, {1024, 768, 0.9f, 10, -170}, {960, 640, 0.95f, 10, -180}};
    forEachScreenSize(cases, [&](const Case& c) {
        bootGame(c.width, c.height);
        booted = true;
        openBattle(2);  // a 90 s clock: the first icon of the row
        EXPECT_FLOAT_EQ(game()->mapNode->getScale(), c.scale);
        EXPECT_FLOAT_EQ(game()->getPositionY(), c.lift);
        ASSERT_NE(battle->hud->timeText, nullptr);
        EXPECT_EQ(battle->hud->timeText->getParent()->getPosition(),
                  VisibleRect::leftTop() + eng::Vec2(50, c.rowY));
    });
}

// Designer files that a map names but the pack lacks (background, house kind, boss type) leave that part
// out; the battle plays on.
TEST_F(StageFrameTest, MissingDesignerFilesLeaveTheirPartOut) {
    writeStreet(36, 120, 2000, "<property name=\"bgname\" value=\"cos/no_such_background.csb\"/>\n",
                "<objectgroup name=\"houses\">\n"
                " <object name=\"9\" type=\"0,coin,n,10\" x=\"2300\"/>\n"
                " <object name=\"1\" type=\"0,coin,n,10\" x=\"2600\"/>\n"
                "</objectgroup>\n"
                "<objectgroup name=\"bosses\"><object name=\"7\" type=\"100,1,2,1,5,3,1\" "
                "x=\"3000\"/></objectgroup>\n");
    openBattle(36);
    EXPECT_EQ(game()->background, nullptr);
    ASSERT_EQ(game()->houses.size(), 1u);
    EXPECT_TRUE(game()->bosses.empty());
    hold(battle->control->getRightMove());
    float x = mapX();
    driver.step(60);
    EXPECT_LT(mapX(), x);
    EXPECT_TRUE(game()->started);
}

}  // namespace
