// Geometry helpers, move routes, node paths and point-in-node tests.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GeometryHelpers.h"
#include "core/NodeLookup.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Node.h"
#include "support/StageFixture.h"

namespace {

// Checks free functions on inputs small enough to work out by hand, including the degenerate ones:
// zero-length segments give NaN, while a zero count or speed gives an empty or instant result.
// Angles are in degrees and grow clockwise from the positive x axis, so straight down is 90 and
// left is -180. The lookup tests share one small tree under the running scene and walk it by name,
// by tag and by visibility.
TEST(Geometry, AnglesAndDistances) {
    EXPECT_FLOAT_EQ(getAngle(eng::Vec2(1, 0), eng::Vec2(0, 1)), -90);
    EXPECT_FLOAT_EQ(getDirectionByVector(eng::Vec2(-1, 0)), -180);
    EXPECT_FLOAT_EQ(getDirectionByVector(eng::Vec2(0, -1)), 90);
    EXPECT_FLOAT_EQ(getDistance(eng::Vec2(5, 3), eng::Vec2(0, 0), eng::Vec2(10, 0)), 3);
    EXPECT_TRUE(std::isnan(getDistance(eng::Vec2(5, 3), eng::Vec2(1, 1), eng::Vec2(1, 1))));

    const eng::Vec2 a(0, 0), b(10, 0);
    EXPECT_FLOAT_EQ(distanse_pointToLineSegment(a, b, eng::Vec2(5, 3)), 3);
    // The foot of the perpendicular lies beyond the end at x = 10, so the result is a huge "not
    // beside the segment" value instead of the distance 1 to that end. A foot exactly on the end
    // still counts, as the next line shows.
    EXPECT_FLOAT_EQ(distanse_pointToLineSegment(a, b, eng::Vec2(11, 0)), 1e37f);
    EXPECT_FLOAT_EQ(distanse_pointToLineSegment(a, b, eng::Vec2(10, 4)), 4);
    EXPECT_TRUE(std::isnan(distanse_pointToLineSegment(a, a, eng::Vec2(1, 1))));
}

TEST(Geometry, PointsOnACircle) {
    // The stale point shows that the call replaces the list's contents rather than appending.
    std::vector<eng::Vec2> points{eng::Vec2(9, 9)};
    computePointsByRadius(points, 10, 4, 0);
    ASSERT_EQ(points.size(), 4u);
    const eng::Vec2 expected[] = {{10, 0}, {0, 10}, {-10, 0}, {0, -10}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(points[i].x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(points[i].y, expected[i].y, 1e-4) << i;
    }
    computePointsByRadius(points, 10, 0, 0);
    EXPECT_TRUE(points.empty());
    computePointsByRadius(points, 10, -3, 0);
    EXPECT_TRUE(points.empty());
    for (int i = 0; i < 100; ++i) {
        eng::Vec2 p = getRandPointInPlace(eng::Vec2(5, 5), 3);
        // The random points lie on the circle itself, not inside it.
        EXPECT_NEAR(p.distance(eng::Vec2(5, 5)), 3, 1e-4);
    }
}

TEST(Geometry, RoutesMoveFromPointToPointAtTheSpeed) {
    eng::Sequence* route = createRouteAction({{0, 0}, {30, 40}, {30, 0}}, 10);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->getActionCount(), 2u);
    // The legs are 50 and 40 long, which at speed 10 take 5 + 4 = 9 seconds.
    EXPECT_FLOAT_EQ(route->getDuration(), 9);
    eng::Sequence* none = createRouteAction({{4, 4}}, 10);
    ASSERT_NE(none, nullptr);
    // One point gives an empty sequence, not null.
    EXPECT_EQ(none->getActionCount(), 0u);
    EXPECT_FLOAT_EQ(createRouteAction({{0, 0}, {3, 4}}, 0)->getDuration(), 0);
}

class NodeLookupTest : public testsupport::StageFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first, since the tree hangs on its scene.
        StageFixture::SetUp();
        hud = add(scene, "hud");
        a = add(hud, "a");
        sibling = add(hud, "sibling");
        child = add(sibling, "child");
        unnamed = add(a, "");
        a->setTag(3);
        unnamed->setTag(8);
    }
    static eng::Node* add(eng::Node* parent, const std::string& name) {
        eng::Node* node = eng::Node::create();
        parent->addChild(node, 0, name);
        return node;
    }
    eng::Node *hud = nullptr, *a = nullptr, *sibling = nullptr, *child = nullptr, *unnamed = nullptr;
};

TEST_F(NodeLookupTest, PathsByName) {
    EXPECT_EQ(getNodeByPath(a, "../sibling/child"), child);
    EXPECT_EQ(getNodeByPath(child, "/hud"), hud);
    EXPECT_EQ(getNodeByPath(hud, "./a"), a);
    EXPECT_EQ(getNodeByPath(hud, "a"), a);
    EXPECT_EQ(getNodeByPath(hud, "a/"), a);
    EXPECT_EQ(getNodeByPath(hud, ""), hud);
    // One trailing slash is ignored, but a second one asks for a child with an empty name.
    EXPECT_EQ(getNodeByPath(hud, "a//"), unnamed);
    EXPECT_EQ(getNodeByPath(hud, "missing/a"), nullptr);
    EXPECT_EQ(getNodeByPath(nullptr, "a"), nullptr);
    eng::Node* detached = eng::Node::create();
    EXPECT_EQ(getNodeByPath(detached, "/hud/a"), a);  // a node in no scene starts at the running one
}

TEST_F(NodeLookupTest, PathsByTag) {
    EXPECT_EQ(getNodeByTagsPath(hud, {3, 8}), unnamed);
    EXPECT_EQ(getNodeByTagsPath(hud, {}), hud);
    EXPECT_EQ(getNodeByTagsPath(hud, {4}), nullptr);
    EXPECT_EQ(getNodeByTagsPath(nullptr, {3}), nullptr);
}

// The child covers 100 to 110 on both axes and its edges count as outside. Hiding its parent is
// enough to make the test fail.
TEST_F(NodeLookupTest, PointInNodeIsStrictAndNeedsAVisibleTree) {
    child->setContentSize(eng::Size(10, 10));
    child->setPosition(eng::Vec2(100, 100));
    EXPECT_TRUE(checkPointInNode(child, eng::Vec2(105, 105), 0));
    EXPECT_FALSE(checkPointInNode(child, eng::Vec2(110, 105), 0));
    EXPECT_FALSE(checkPointInNode(child, eng::Vec2(100, 100), 0));
    sibling->setVisible(false);
    EXPECT_FALSE(checkPointInNode(child, eng::Vec2(105, 105), 0));
    EXPECT_FALSE(checkPointInNode(nullptr, eng::Vec2(), 0));
}

}  // namespace
