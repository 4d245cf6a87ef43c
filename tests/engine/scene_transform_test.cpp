// Node geometry: bounding boxes and conversions through the parent chain with anchors, mirroring and
// rotation.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Director.h"
#include "engine/scene/AffineTransform.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

namespace {

using eng::Node;
using eng::Rect;
using eng::Size;
using eng::Vec2;

// The tolerance is absolute. Float products such as 190 * 0.9f and the sines of right angles
// seldom land on the exact decimal value, so exact equality would fail on rounding alone.
void expectNear(const Vec2& actual, const Vec2& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

// The origin goes through the Vec2 overload, with " origin" added to the label so that a failed
// message tells a misplaced box from a wrongly sized one.
void expectNear(const Rect& actual, const Rect& expected, const std::string& what) {
    expectNear(actual.origin, expected.origin, what + " origin");
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3) << what;
}

// Cases fill this by position, so the field order is part of every table below. A list may stop
// after the size; a rotation needs both scales written out first, as in {..., 1, 1, 90}.
struct Placement {
    Vec2 position;
    Vec2 anchor;
    Size size;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
};

// The node has no parent until a test adds it to one, so for a lone node parent space and world
// space are the same.
Node* place(const Placement& p) {
    Node* n = Node::create();
    n->setPosition(p.position);
    n->setAnchorPoint(p.anchor);
    n->setContentSize(p.size);
    n->setScale(p.scaleX, p.scaleY);
    n->setRotation(p.rotation);
    return n;
}

class NodeTransformTest : public ::testing::Test {
protected:
    // The director is shared by the whole process, so it is reset on both sides: a test neither
    // inherits state nor leaves any behind.
    void SetUp() override { eng::Director::reset(); }
    void TearDown() override { eng::Director::reset(); }
};

TEST_F(NodeTransformTest, BoundingBoxInParentSpace) {
    struct Case {
        const char* name;
        Placement placement;
        Rect box;
    } cases[] = {
        {"plain", {{10, 20}, {0, 0}, {30, 40}}, {10, 20, 30, 40}},
        {"centre anchor", {{100, 100}, {0.5f, 0.5f}, {20, 10}}, {90, 95, 20, 10}},
        {"scaled about the anchor", {{100, 100}, {0.5f, 0}, {20, 10}, 2, 3}, {80, 100, 40, 30}},
        {"mirrored x", {{100, 0}, {0, 0}, {20, 10}, -1, 1}, {80, 0, 20, 10}},
        {"quarter turn clockwise", {{0, 0}, {0, 0}, {20, 10}, 1, 1, 90}, {0, -20, 10, 20}},
        {"zero size", {{5, 6}, {0.5f, 0.5f}, {0, 0}}, {5, 6, 0, 0}},
    };
    // The anchor is a fraction of the size and lands on the position. For "scaled about the
    // anchor" the 20 x 10 node grows to 40 x 30, its left edge is 100 - 0.5 * 40 = 80 and its
    // bottom stays at 100. A mirrored node spans x 80 to 100 and still reports a positive width.
    // The quarter turn maps (x, y) to (y, -x), so 20 x 10 becomes x 0 to 10 and y -20 to 0.
    for (const Case& c : cases) expectNear(place(c.placement)->getBoundingBox(), c.box, c.name);
}

TEST_F(NodeTransformTest, ConversionsWalkTheWholeParentChain) {
    // A mirrored actor inside a scaled map inside a shifted layer.
    Node* layer = place({{0, 10}, {0, 0}, {1280, 720}});
    Node* map = place({{100, 0}, {0, 0}, {4000, 720}, 0.9f, 0.9f});
    Node* actor = place({{200, 50}, {0.5f, 0}, {40, 80}, -1, 1});
    Node* hand = place({{30, 60}, {0, 0}, {4, 4}});
    layer->addChild(map);
    map->addChild(actor);
    actor->addChild(hand);

    // Mirrored about its anchor (x = 20), the actor maps its x to 200 - (x - 20) in map space.
    const Vec2 handOrigin = hand->convertToWorldSpace(Vec2::ZERO);
    // The hand sits at x = 30 inside the actor, 10 past the anchor, and mirroring turns that into
    // 10 before it: 190. The map then gives 100 + 190 * 0.9 = 271, and y is 10 + 110 * 0.9 = 109.
    const float mapX = 200 - (30 - 20);
    expectNear(handOrigin, Vec2(100 + mapX * 0.9f, 10 + (50 + 60) * 0.9f), "hand origin in world");
    expectNear(hand->convertToNodeSpace(handOrigin), Vec2::ZERO, "round trip");
    // The AR variants measure from the anchor instead of the lower left corner. The anchor lies on
    // the actor's position (200, 50) whatever the mirroring, so only the map and the layer move
    // it, to (280, 55).
    expectNear(actor->convertToWorldSpaceAR(Vec2::ZERO), Vec2(100 + 200 * 0.9f, 10 + 50 * 0.9f),
               "anchor in world");
    expectNear(actor->convertToNodeSpaceAR(Vec2(100 + 200 * 0.9f, 10 + 50 * 0.9f)), Vec2::ZERO,
               "AR round trip");

    const eng::AffineTransform toWorld = actor->getNodeToWorldTransform();
    // Local x = 40 is the far edge: 200 - (40 - 20) = 180 in the map, hence 262 in the world, left
    // of the anchor at 280.
    expectNear(toWorld.apply(Vec2(40, 0)), Vec2(100 + 180 * 0.9f, 10 + 45), "mirrored far corner");
    expectNear(actor->getWorldToNodeTransform().apply(toWorld.apply(Vec2(7, 9))), Vec2(7, 9), "inverse");
}

TEST_F(NodeTransformTest, RotationIsClockwiseAndCombinesWithAnchors) {
    // With a zero size and a zero anchor no offset enters, so only rotation and position are at
    // work: (10, 0) turns to (0, -10), and adding (50, 50) gives (50, 40).
    Node* parent = place({{50, 50}, {0, 0}, {0, 0}, 1, 1, 90});
    Node* child = place({{10, 0}, {0, 0}, {0, 0}});
    parent->addChild(child);
    expectNear(child->convertToWorldSpace(Vec2::ZERO), Vec2(50, 40), "a point on +x turns to -y");
    expectNear(child->convertToWorldSpace(Vec2(0, 10)), Vec2(60, 40), "+y turns to +x");
    expectNear(parent->convertToNodeSpace(Vec2(50, 40)), Vec2(10, 0), "back");

    // The centre (10, 10) is pinned to the position (0, 0). The lower left corner is (-10, -10)
    // from it, and the half turn flips that to (10, 10).
    Node* spun = place({{0, 0}, {0.5f, 0.5f}, {20, 20}, 1, 1, 180});
    expectNear(spun->convertToWorldSpace(Vec2(0, 0)), Vec2(10, 10), "half turn about the centre");
}

TEST_F(NodeTransformTest, SkewShearsBeforeRotationAndScale) {
    Node* n = Node::create();
    n->setSkewX(45);
    expectNear(n->convertToWorldSpace(Vec2(0, 10)), Vec2(10, 10), "x shifted by tan(45)·y");
    // The first skew is cleared so that the next check sees the y shear alone.
    n->setSkewX(0);
    n->setSkewY(45);
    expectNear(n->convertToWorldSpace(Vec2(10, 0)), Vec2(10, 10), "y shifted by tan(45)·x");
}

TEST_F(NodeTransformTest, LayersArePlacedByTheirLowerLeftCorner) {
    eng::Layer* layer = eng::Layer::create();
    layer->setContentSize(Size(100, 50));
    layer->setPosition(Vec2(10, 10));
    expectNear(layer->getBoundingBox(), Rect(10, 10, 100, 50), "unscaled");
    // The centre stays at (60, 35) while the size halves to 50 x 25, so the corner moves to 60 -
    // 25 = 35 and 35 - 12.5 = 22.5.
    layer->setScale(0.5f);  // scales about its centre
    expectNear(layer->getBoundingBox(), Rect(35, 22.5f, 50, 25), "scaled about the centre");
}

TEST_F(NodeTransformTest, ZeroScaleHasNoInverseAndGivesTheIdentity) {
    // A zero x scale flattens the node onto a line, so its matrix has a zero determinant and
    // inverting it would divide by zero.
    Node* n = place({{5, 5}, {0, 0}, {10, 10}, 0, 1});
    EXPECT_FALSE(n->getNodeToParentTransform().isInvertible());
    EXPECT_EQ(n->getParentToNodeTransform(), eng::AffineTransform::IDENTITY);
}

TEST(AffineTransformTest, ProductAppliesTheRightOperandFirst) {
    const auto move = eng::AffineTransform::translation(10, 0);
    const auto twice = eng::AffineTransform::scaling(2, 2);
    // Scaling first gives (2, 2), then the move gives (12, 2). In the other order (1, 1) moves to
    // (11, 1) and doubles to (22, 2).
    expectNear((move * twice).apply(Vec2(1, 1)), Vec2(12, 2), "scale then move");
    expectNear((twice * move).apply(Vec2(1, 1)), Vec2(22, 2), "move then scale");
    expectNear(eng::AffineTransform::rotation(90).apply(Vec2(1, 0)), Vec2(0, -1), "clockwise");
}

}  // namespace
