// Scroll views: the inner container's size and offsets, children placed in it, timed scrolls and drags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "support/StageFixture.h"

namespace {

using eng::Size;
using eng::Vec2;
using namespace eng::ui;

// Drives one scroll view of 500 by 300, placed at (100, 100) in the fixture's scene, through size
// changes, jumps, a timed scroll and touches, and reads the outcome back mostly as the inner
// container's position. That position is the container's lower left corner within the view, so a
// container 900 high runs from y = 300 - 900 = -600 at the top to 0 at the bottom. SetUp makes a
// new view for each test, and tests that need room to scroll enlarge the container first.
class ScrollViewTest : public testsupport::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        view = ScrollView::create();
        view->setContentSize(Size(500, 300));
        view->setPosition(Vec2(100, 100));
        scene->addChild(view);
    }

    ScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, InnerContainerIsAtLeastTheViewAndStartsAtTheTop) {
    EXPECT_EQ(view->getInnerContainerSize(), Size(500, 300));
    // The gift grid: 5 cells of s = width / 5, rows for 7 items.
    float s = 500 / 5.0f;
    // Integer division gives 7 / 5 + 1 = 2 rows, so cells of 100 ask for Size(500, 200).
    view->setInnerContainerSize(Size(5 * s, s * (7 / 5 + 1)));
    EXPECT_EQ(view->getInnerContainerSize(), Size(500, 300));  // 200 tall asked: the view's height
    view->setInnerContainerSize(Size(400, 900));
    // Each axis has its own minimum: the width of 400 is raised to the view's 500 while the height
    // of 900 is kept.
    EXPECT_EQ(view->getInnerContainerSize(), Size(500, 900));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -600));  // top edge at the view's top
    view->setContentSize(Size(500, 450));                         // the view grows: the top stays in view
    // 450 - 900 = -450. Left at -600, the container's top edge would be at 300 and the upper 150
    // units of the view would be empty.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -450));
}

// The view hands its child calls on to the inner container, so the child's parent is that
// container and the view's own count leaves the container out.
TEST_F(ScrollViewTest, ChildrenGoIntoTheInnerContainer) {
    eng::Node* item = eng::Node::create();
    item->setName("item");
    view->addChild(item, 3);
    EXPECT_EQ(item->getParent(), view->getInnerContainer());
    EXPECT_EQ(item->getLocalZOrder(), 3);
    EXPECT_EQ(view->getChildByName("item"), item);
    EXPECT_EQ(view->getChildrenCount(), 1u);
    view->removeChildByName("item");
    EXPECT_EQ(view->getChildrenCount(), 0u);
    view->addChild(eng::Node::create());
    view->removeAllChildren();
    EXPECT_EQ(view->getInnerContainer()->getParent(), view);  // the container itself stays
}

// The cases share one view and build on each other: a move along one axis must keep the other axis
// from the case before. "right", for instance, still has the y of -300 set by "50% down", and
// "over 100%" keeps the x of -250.
TEST_F(ScrollViewTest, JumpsAndPercentagesStayInRange) {
    view->setInnerContainerSize(Size(1500, 900));
    struct Case {
        const char* what;
        void (*move)(ScrollView*);
        Vec2 expected;
    } cases[] = {
        {"bottom", [](ScrollView* v) { v->jumpToBottom(); }, {0, 0}},
        {"top", [](ScrollView* v) { v->jumpToTop(); }, {0, -600}},
        {"50% down", [](ScrollView* v) { v->jumpToPercentVertical(50); }, {0, -300}},
        {"right", [](ScrollView* v) { v->jumpToRight(); }, {-1000, -300}},
        {"both 25%", [](ScrollView* v) { v->jumpToPercentBothDirection(Vec2(25, 25)); }, {-250, -450}},
        {"over 100%", [](ScrollView* v) { v->jumpToPercentVertical(250); }, {-250, 0}},
        {"far away", [](ScrollView* v) { v->setInnerContainerPosition(Vec2(500, -5000)); }, {0, -600}},
    };
    for (const Case& c : cases) {
        c.move(view);
        EXPECT_EQ(view->getInnerContainerPosition(), c.expected) << c.what;
    }
}

TEST_F(ScrollViewTest, ScrollToPercentTakesItsTime) {
    view->setInnerContainerSize(Size(500, 900));
    int events = 0;
    view->addEventListener([&](eng::Ref*, ScrollView::EventType) { ++events; });
    // The call itself moves nothing. Half the time takes 15 steps and gives about -300; the 16
    // further steps include one to spare, so the end must be exact and not overshoot. The single
    // event shows that the steps in between are not reported one by one.
    view->scrollToPercentVertical(100, 0.5f);
    EXPECT_EQ(view->getInnerContainerPosition().y, -600);
    driver.step(15);
    EXPECT_NEAR(view->getInnerContainerPosition().y, -300, 1);
    driver.step(16);
    EXPECT_EQ(view->getInnerContainerPosition().y, 0);
    EXPECT_EQ(events, 1);
}

TEST_F(ScrollViewTest, DragMovesTheContainerAndCancelsTheButtonUnderTheFinger) {
    view->setInnerContainerSize(Size(500, 900));
    Button* b = Button::create();
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize(Size(200, 100));
    b->setPosition(Vec2(250, 750));  // visible at the view's top
    std::vector<TouchEventType> phases;
    b->addTouchEventListener([&](eng::Ref*, TouchEventType t) { phases.push_back(t); });
    view->addChild(b);
    // The button's centre in world space, taken while the container is at -600. It is still right
    // for the second touch because the wobble leaves the container where it was.
    Vec2 onButton = b->convertToWorldSpace(Vec2(100, 50));

    // A small wobble is still a tap.
    driver.touchBegan(onButton);
    driver.step();
    driver.touchMoved(onButton + Vec2(0, 5));
    driver.step();
    driver.touchEnded(onButton + Vec2(0, 5));
    driver.step();
    EXPECT_EQ(phases.back(), TouchEventType::ENDED);
    EXPECT_EQ(view->getInnerContainerPosition().y, -600);

    // A drag upwards scrolls the content up and the button's touch ends as cancelled.
    phases.clear();
    driver.touchBegan(onButton);
    driver.step();
    driver.touchMoved(onButton + Vec2(0, 40));
    driver.step();
    driver.touchMoved(onButton + Vec2(0, 100));
    driver.step();
    driver.touchEnded(onButton + Vec2(0, 100));
    driver.step();
    // The container follows the whole 100 units of the finger, -600 + 100 = -500, so the distance
    // that decides between tap and drag is not lost.
    EXPECT_EQ(view->getInnerContainerPosition().y, -500);
    ASSERT_FALSE(phases.empty());
    EXPECT_EQ(phases.front(), TouchEventType::BEGAN);
    EXPECT_EQ(phases.back(), TouchEventType::CANCELED);

    // Dragging the background works too, and stops at the range's end.
    driver.touchBegan(Vec2(150, 120));
    driver.step();
    driver.touchMoved(Vec2(150, 2000));
    driver.step();
    driver.touchEnded(Vec2(150, 2000));
    driver.step();
    EXPECT_EQ(view->getInnerContainerPosition().y, 0);
}

}  // namespace
