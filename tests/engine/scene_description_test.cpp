// The running scene told by the classes of its children, as the runner and the golden runs print it.
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/testing/SceneDescription.h"
#include "support/StageFixture.h"

namespace {

class Board : public eng::Layer {
public:
    static Board* create() {
        Board* board = new Board();
        board->init();
        board->autorelease();
        return board;
    }
};

class SceneDescriptionTest : public testsupport::StageFixture {};

TEST_F(SceneDescriptionTest, ChildrenByClassAndByNameWhereItDiffers) {
    EXPECT_EQ(eng::describeRunningScene(), "eng::Scene []");
    scene->addChild(Board::create());
    Board* named = Board::create();
    named->setName("Board");  // not the full class name, so the name is shown too
    scene->addChild(named);
    eng::Node* popup = eng::Node::create();
    popup->setName("popup");
    scene->addChild(popup);
    EXPECT_EQ(eng::describeRunningScene(),
              "eng::Scene [(anonymous namespace)::Board, "
              "(anonymous namespace)::Board \"Board\", eng::Node \"popup\"]");
    eng::Director::reset();
    EXPECT_EQ(eng::describeRunningScene(), "(no scene)");
}

}  // namespace
