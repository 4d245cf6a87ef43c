// The clipping node's stencil shares its stage life; draw nodes keep their shapes within bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/actions/MoveBy.h"
#include "engine/effects/ClippingNode.h"
#include "engine/effects/DrawNode.h"
#include "support/StageFixture.h"

using namespace eng;

namespace {

using Clipping = testsupport::StageFixture;

TEST_F(Clipping, StencilEntersRunsAndLeavesWithTheClippingNode) {
    DrawNode* stencil = DrawNode::create();
    stencil->retain();  // read after the clipping node lets go of it
    stencil->runAction(MoveBy::create(1, Vec2(60, 0)));
    ClippingNode* clip = ClippingNode::create(stencil);
    EXPECT_FALSE(stencil->isRunning());
    scene->addChild(clip);
    EXPECT_TRUE(stencil->isRunning());
    frames(30);
    EXPECT_NEAR(stencil->getPositionX(), 30, 0.5f);

    DrawNode* next = DrawNode::create();
    clip->setStencil(next);  // the old stencil leaves the stage, the new one enters it
    EXPECT_FALSE(stencil->isRunning());
    stencil->release();
    EXPECT_TRUE(next->isRunning());
    next->runAction(MoveBy::create(1, Vec2(60, 0)));
    clip->removeFromParent();  // with clean-up: the stencil's actions end too
    EXPECT_FALSE(next->isRunning());
    EXPECT_EQ(next->getNumberOfRunningActions(), 0u);
}

TEST_F(Clipping, ThresholdIsClampedAndShapesAreBounded) {
    ClippingNode* clip = ClippingNode::create();
    EXPECT_EQ(clip->getStencil(), nullptr);
    EXPECT_EQ(clip->getAlphaThreshold(), 1);
    clip->setAlphaThreshold(-2);
    EXPECT_EQ(clip->getAlphaThreshold(), 0);
    clip->setAlphaThreshold(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(clip->getAlphaThreshold(), 1);

    DrawNode* shapes = DrawNode::create();
    const Vec2 two[2] = {{0, 0}, {1, 1}};
    shapes->drawPolygon(two, 2, Color4F(1, 1, 1, 1), 0, Color4F());
    shapes->drawPolygon(nullptr, 5, Color4F(1, 1, 1, 1), 0, Color4F());
    std::vector<Vec2> many(DrawNode::kMaxPoints + 1, Vec2(1, 1));
    shapes->drawPolygon(many, Color4F(1, 1, 1, 1));
    EXPECT_TRUE(shapes->getShapes().empty());
    shapes->drawSolidRect(Vec2(-5, 2), Vec2(10, 20), Color4F(1, 0, 0, 1));
    shapes->drawDot(Vec2(0, 0), 3, Color4F(1, 0, 0, 1));
    EXPECT_EQ(shapes->getShapes().size(), 2u);
    EXPECT_EQ(shapes->getShapesBounds(), Rect(-5, -3, 15, 23));
    shapes->clear();
    EXPECT_EQ(shapes->getShapesBounds(), Rect::ZERO);
}

}  // namespace
