// Widget hit tests for widgets scaled to nothing, as pop-in buttons are until their scale action runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ScaleTo.h"
#include "engine/ui/Button.h"
#include "support/StageFixture.h"

namespace {

using eng::Node;
using eng::Size;
using eng::Vec2;
using eng::ui::Button;
using eng::ui::TouchEventType;

class WidgetScaleTest : public testsupport::StageFixture {
protected:
    Button* button(Node* parent, const Vec2& centre) {
        Button* b = Button::create();
        b->ignoreContentAdaptWithSize(false);
        b->setContentSize(Size(100, 50));
        b->setPosition(centre);
        b->addTouchEventListener([this](eng::Ref*, TouchEventType type) {
            if (type == TouchEventType::ENDED) ++taps;
        });
        parent->addChild(b);
        return b;
    }

    int taps = 0;
};

// Its transform cannot be inverted, so no point lies inside it: not its centre, and not the points that
// an identity stand-in for the missing inverse would put inside its box (near the world origin).
TEST_F(WidgetScaleTest, AWidgetScaledToNothingGetsNoTouchUntilItHasGrown) {
    Button* own = button(scene, Vec2(300, 300));
    own->setScale(0);
    Node* parent = Node::create();
    parent->setPosition(Vec2(600, 300));
    parent->setScaleY(0);
    scene->addChild(parent);
    Button* inner = button(parent, Vec2(0, 0));
    for (const Vec2& at : {Vec2(300, 300), Vec2(20, 20), Vec2(600, 300), Vec2(30, 10)}) driver.tapAt(at);
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(own->hitTest(Vec2(20, 20)));
    EXPECT_FALSE(inner->hitTest(Vec2(600, 300)));

    own->runAction(eng::ScaleTo::create(0.2f, 1));
    parent->setScaleY(1);
    driver.advance(0.2);
    driver.tapAt(Vec2(300, 300));
    driver.tapAt(Vec2(600, 300));
    EXPECT_EQ(taps, 2);
    driver.tapAt(Vec2(20, 20));
    EXPECT_EQ(taps, 2);
}

}  // namespace
