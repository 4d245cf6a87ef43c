// Scroll views seen through a plain node pointer, as designer-file look-ups hold them.
#include <gtest/gtest.h>

#include "engine/ui/ScrollView.h"
#include "support/StageFixture.h"

namespace {

using eng::Node;
using eng::ui::ScrollView;

class ScrollViewLookupTest : public testsupport::StageFixture {};

TEST_F(ScrollViewLookupTest, APlainNodePointerFindsTheContainersChildrenButListsTheContainer) {
    ScrollView* view = ScrollView::create();
    scene->addChild(view);
    Node* item = Node::create();
    item->setName("item");
    item->setTag(7);
    view->addChild(item);

    const Node* plain = view;
    EXPECT_EQ(plain->getChildByName("item"), item);
    EXPECT_EQ(plain->getChildByTag(7), item);
    // The child list is not virtual: through the base it holds the inner container alone.
    ASSERT_EQ(plain->getChildrenCount(), 1u);
    EXPECT_EQ(plain->getChildren().at(0), view->getInnerContainer());
    EXPECT_EQ(view->getChildren().at(0), item);
}

}  // namespace
