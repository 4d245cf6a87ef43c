// Widgets: hit test, topmost-only delivery, disabled and hidden widgets, cancelled releases, pictures,
// text metrics and the deep clone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "support/StageFixture.h"

namespace {

using eng::Color3B;
using eng::Color4B;
using eng::Director;
using eng::Node;
using eng::Rect;
using eng::Size;
using eng::Vec2;
using namespace eng::ui;

// Builds small widget trees in the fixture's scene, plays touches on them through the driver, and
// compares the log of what the widgets' listeners received with an expected text such as "btn:B
// btn:E". Listeners append "name:phase" to one shared list, so the text shows both who got a touch
// and in which order; tests that tap repeatedly clear the list or expect it to grow. The later
// tests need few touches or none: they read back clones, text sizes, pictures, bar fill and child
// positions through getters.
const char* phaseName(TouchEventType t) {
    switch (t) {
        case TouchEventType::BEGAN:
            return "B";
        case TouchEventType::MOVED:
            return "M";
        case TouchEventType::ENDED:
            return "E";
        case TouchEventType::CANCELED:
            return "C";
    }
    return "?";
}

class WidgetTest : public testsupport::StageFixture {
protected:
    void TearDown() override {
        // The sprite frame cache is a singleton that outlives the fixture, so frames added by one
        // test, such as "icon.png", would still be found by the next. It is dropped after the base
        // has taken down the stage.
        StageFixture::TearDown();
        eng::SpriteFrameCache::destroyInstance();
    }

    // A touch-enabled button of a fixed size centred on `centre`, recording "name:phase".
    Button* button(Node* parent, const std::string& name, const Vec2& centre, const Size& size, int z = 0) {
        Button* b = Button::create();
        b->setName(name);
        // Without this the content size would follow the button's picture and the size given here
        // would not take effect.
        b->ignoreContentAdaptWithSize(false);
        b->setContentSize(size);
        b->setPosition(centre);
        // Comes after setName, because record() takes a copy of the name at this moment.
        record(b);
        parent->addChild(b, z);
        return b;
    }
    // Sets the widget's touch listener. Setting another one later replaces it, which some tests
    // use to put their own listener in place of this one. The name is captured by value, so the
    // log keeps the name the widget had here.
    void record(Widget* w) {
        std::string name = w->getName();
        w->addTouchEventListener(
            [this, name](eng::Ref*, TouchEventType t) { events.push_back(name + ":" + phaseName(t)); });
    }
    // Puts the entries in order of arrival with one space between them; with no entries the result
    // is empty, which the tests read as "nobody was touched".
    std::string joined() const {
        std::string s;
        for (const std::string& e : events) s += (s.empty() ? "" : " ") + e;
        return s;
    }

    // Shared by the recorded widgets of a test, so the order between different widgets is kept as
    // well.
    std::vector<std::string> events;
};

// The button covers x 50 to 150 and y 75 to 125, edges included: (150, 125) hits its corner and x
// = 151 misses. The touch belongs to the widget it began on, so moves outside are still reported,
// and the release point alone decides between ended and cancelled. A touch that begins outside is
// not picked up when it moves in.
TEST_F(WidgetTest, PhasesFollowWhereTheTouchBeginsMovesAndEnds) {
    struct Case {
        const char* what;
        Vec2 begin;
        std::vector<Vec2> moves;
        Vec2 end;
        const char* expected;
    } cases[] = {
        {"tap inside", {100, 100}, {}, {100, 100}, "btn:B btn:E"},
        {"on the edge", {150, 125}, {}, {150, 125}, "btn:B btn:E"},
        {"released outside", {100, 100}, {}, {300, 300}, "btn:B btn:C"},
        {"moved out and back", {100, 100}, {{300, 300}, {110, 110}}, {110, 110}, "btn:B btn:M btn:M btn:E"},
        {"begins outside", {151, 100}, {{100, 100}}, {100, 100}, ""},
    };
    Button* b = button(scene, "btn", {100, 100}, {100, 50});
    int clicks = 0;
    b->addClickEventListener([&](eng::Ref*) { ++clicks; });
    // Both click counters run on across the cases. A click is due just where the expected text has
    // an ended phase, which makes three in the end.
    int expectedClicks = 0;
    for (const Case& c : cases) {
        events.clear();
        driver.touchBegan(c.begin);
        driver.step();
        for (const Vec2& m : c.moves) {
            driver.touchMoved(m);
            driver.step();
        }
        driver.touchEnded(c.end);
        driver.step();
        EXPECT_EQ(joined(), c.expected) << c.what;
        if (std::string(c.expected).find(":E") != std::string::npos) ++expectedClicks;
        EXPECT_EQ(clicks, expectedClicks) << c.what;
        // The highlight must go after a cancelled touch as well as after an ended one.
        EXPECT_FALSE(b->isHighlighted()) << c.what;
    }
}

// The row covers x 0 to 400, "buy" 320 to 380, "cover" 150 to 250 and "front" 230 to 270. The
// exact texts also show that the widgets below get nothing: a tap at x = 350 lies in both "buy"
// and the row, yet the row stays silent.
TEST_F(WidgetTest, OnlyTheTopmostWidgetUnderThePointGetsTheTouch) {
    // A touch-enabled row with a button inside; a later sibling overlaps the row's right part; a high-z
    // button added first still lies above everything.
    Layout* row = Layout::create();
    row->setName("row");
    row->setContentSize(Size(400, 100));
    row->setPosition(Vec2(0, 0));
    row->setTouchEnabled(true);
    record(row);
    scene->addChild(row);
    button(row, "buy", {350, 50}, {60, 60});
    button(scene, "front", {250, 50}, {40, 40}, 5);
    button(scene, "cover", {200, 50}, {100, 100}, 0);
    struct Case {
        Vec2 at;
        const char* expected;
    } cases[] = {
        {{350, 50}, "buy:B buy:E"},      // child before its parent
        {{20, 50}, "row:B row:E"},       // the row itself
        {{170, 50}, "cover:B cover:E"},  // later sibling above the row
        {{250, 50}, "front:B front:E"},  // higher z wins though added first
        {{600, 50}, ""},
    };
    for (const Case& c : cases) {
        events.clear();
        driver.tapAt(c.at);
        EXPECT_EQ(joined(), c.expected) << c.at.x;
    }
}

// Both buttons cover the same square and "top" was added later, so it would win if it were
// enabled.
TEST_F(WidgetTest, DisabledWidgetGetsNothingAndLetsTheTouchThrough) {
    Button* below = button(scene, "below", {100, 100}, {100, 100});
    Button* top = button(scene, "top", {100, 100}, {100, 100});
    top->setEnabled(false);
    driver.tapAt({100, 100});
    EXPECT_EQ(joined(), "below:B below:E");

    // Disabled in the middle of its own touch: no further events.
    top->setEnabled(true);
    // Replaces the listener set by record(), so the touch is logged once. After the widget
    // disables itself, neither an ended nor a cancelled phase arrives, and the rest of the touch
    // does not pass to "below" either.
    top->addTouchEventListener([&](eng::Ref*, TouchEventType t) {
        events.push_back(std::string("top:") + phaseName(t));
        if (t == TouchEventType::BEGAN) top->setEnabled(false);
    });
    events.clear();
    driver.tapAt({100, 100});
    EXPECT_EQ(joined(), "top:B");
    (void)below;
}

TEST_F(WidgetTest, WidgetRemovedDuringItsTouchTakesTheNextOneWhenBack) {
    // The hand hint's way: it removes itself when a touch begins on it; a pooled copy comes back later.
    Button* hint = button(scene, "hint", {100, 100}, {100, 100});
    // Removal takes away the parent's hold on the button. This reference keeps it alive so that it
    // can be added to the scene again.
    eng::RefPtr<Button> keep(hint);
    hint->addTouchEventListener([&](eng::Ref*, TouchEventType t) {
        events.push_back(std::string("hint:") + phaseName(t));
        // Runs inside the delivery of the touch, so the dispatcher has to cope with a widget that
        // leaves the scene in its own callback.
        if (t == TouchEventType::BEGAN) hint->removeFromParentAndCleanup(false);
    });
    driver.tapAt({100, 100});
    EXPECT_EQ(joined(), "hint:B");
    scene->addChild(hint);
    // The first touch never reported its end to the button. A second began phase proves that the
    // button is not left waiting for that old touch.
    driver.tapAt({100, 100});
    EXPECT_EQ(joined(), "hint:B hint:B");
}

// With the holder hidden, the button's own visible flag is still true, so the hit test has to look
// at the ancestors too. The last tap shows that nothing but the hiding kept the touches away.
TEST_F(WidgetTest, HiddenWidgetOrHiddenAncestorGetsNothing) {
    Node* holder = Node::create();
    scene->addChild(holder);
    Button* b = button(holder, "btn", {100, 100}, {100, 100});
    holder->setVisible(false);
    driver.tapAt({100, 100});
    EXPECT_EQ(joined(), "");
    holder->setVisible(true);
    b->setVisible(false);
    driver.tapAt({100, 100});
    EXPECT_EQ(joined(), "");
    b->setVisible(true);
    driver.tapAt({100, 100});
    EXPECT_EQ(joined(), "btn:B btn:E");
}

TEST_F(WidgetTest, ClippingLayoutHidesThePartOfAWidgetOutsideIt) {
    Layout* clip = Layout::create();
    clip->setContentSize(Size(100, 100));
    clip->setClippingEnabled(true);
    scene->addChild(clip);
    button(clip, "btn", {100, 50}, {100, 40});  // spans x 50..150, half outside
    // x = 120 is inside the button but beyond the layout's right edge at 100; x = 80 is inside
    // both.
    driver.tapAt({120, 50});
    EXPECT_EQ(joined(), "");
    driver.tapAt({80, 50});
    EXPECT_EQ(joined(), "btn:B btn:E");
}

// Checks two kinds of receiver beneath a layout that fills the stage: another widget, and a plain
// touch listener that knows nothing of widgets.
TEST_F(WidgetTest, TouchEnabledLayoutSwallowsWhatLiesBeneath) {
    button(scene, "under", {100, 100}, {100, 100});
    auto* plain = eng::EventListenerTouchOneByOne::create();
    int plainCalls = 0;
    plain->onTouchBegan = [&](eng::Touch*, eng::Event*) {
        ++plainCalls;
        return true;
    };
    Node* back = Node::create();
    scene->addChild(back, -1);
    // The listener's turn follows the place of its node in the scene graph. At z -1 that node lies
    // beneath the button and the overlay, so the listener is asked after them.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(plain, back);

    Layout* overlay = Layout::create();
    overlay->setName("overlay");
    overlay->setContentSize(Size(960, 640));
    overlay->setTouchEnabled(true);
    scene->addChild(overlay, 10);
    driver.tapAt({100, 100});
    EXPECT_EQ(joined(), "");
    EXPECT_EQ(plainCalls, 0);
    // The overlay still covers the point, but with touch off it no longer takes part, and the
    // button receives the tap.
    overlay->setTouchEnabled(false);
    driver.tapAt({100, 100});
    EXPECT_EQ(joined(), "under:B under:E");
}

// Builds a row with a value that differs from the default wherever a copy could go wrong, clones
// it, compares the two trees, and then changes and taps the copy. The original row is never put
// into the scene, so the taps at the end can reach the copy alone.
TEST_F(WidgetTest, CloneIsADeepCopyWithoutCallbacks) {
    // Registers a 30 by 20 frame with no texture behind it; that is enough for pictures to be
    // found by name and to give sizes.
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(
        eng::SpriteFrame::create(nullptr, "", Rect(0, 0, 30, 20), false, Vec2::ZERO, Size(30, 20)),
        "icon.png");
    Layout* row = Layout::create();
    row->setName("row");
    row->setContentSize(Size(300, 80));
    row->setBackGroundColor(Color3B(1, 2, 3));
    row->setTouchEnabled(true);
    Button* buy = Button::create("icon.png", "", "", TextureResType::PLIST);
    buy->setName("buyBtn");
    buy->setTitleText("Buy");
    buy->setPosition(Vec2(250, 40));
    buy->setEnabled(false);
    Text* label = Text::create("100", "", 18);
    label->setName("btnTxt");
    // The text colour and the node colour are separate values. They are set differently here so
    // that a copy that mixes them up is noticed.
    label->setTextColor(Color4B(255, 191, 16, 255));
    label->setColor(Color3B(50, 50, 50));
    buy->addChild(label);
    row->addChild(buy, 2);
    ImageView* image = ImageView::create("icon.png", TextureResType::PLIST);
    image->setName("image");
    // Unequal factors, one of them negative, show that each axis is copied by itself and that
    // mirroring survives.
    image->setScale(-1, 2);
    row->addChild(image);
    LoadingBar* bar = LoadingBar::create();
    bar->setName("stateBar");
    bar->setPercent(40);
    bar->setDirection(LoadingBar::Direction::RIGHT);
    row->addChild(bar);
    eng::Sprite* star = eng::Sprite::createWithSpriteFrameName("icon.png");
    star->setName("star_on");
    star->setOpacity(100);
    // A plain node, not a widget, with a sprite in it: the clone has to go down through such nodes
    // and keep their types.
    Node* holder = Node::create();
    holder->setName("holder");
    holder->setTag(7);
    holder->addChild(star);
    row->addChild(holder);
    // The user object is the exception to the copying: the clone is expected to have none.
    row->setUserObject(eng::BoxedInt::create(3));
    int originalTaps = 0;
    buy->addTouchEventListener([&](eng::Ref*, TouchEventType) { ++originalTaps; });

    Widget* copy = row->clone();
    // Null checks use ASSERT, which leaves the test at once, because the lines after them
    // dereference the pointer.
    ASSERT_NE(copy, nullptr);
    auto* copyRow = dynamic_cast<Layout*>(copy);
    ASSERT_NE(copyRow, nullptr);
    EXPECT_EQ(copyRow->getName(), "row");
    EXPECT_EQ(copyRow->getContentSize(), Size(300, 80));
    EXPECT_EQ(copyRow->getBackGroundColor(), Color3B(1, 2, 3));
    EXPECT_TRUE(copyRow->isTouchEnabled());
    EXPECT_EQ(copyRow->getUserObject(), nullptr);
    // The button, the image, the bar and the holder. The label and the star are one level deeper
    // and are looked up through their own parents.
    ASSERT_EQ(copyRow->getChildrenCount(), 4u);

    auto* copyBuy = dynamic_cast<Button*>(copyRow->getChildByName("buyBtn"));
    ASSERT_NE(copyBuy, nullptr);
    EXPECT_NE(copyBuy, buy);
    EXPECT_EQ(copyBuy->getLocalZOrder(), 2);
    EXPECT_FALSE(copyBuy->isEnabled());
    EXPECT_EQ(copyBuy->getTitleText(), "Buy");
    EXPECT_EQ(copyBuy->getNormalImage().getName(), "icon.png");
    EXPECT_EQ(copyBuy->getContentSize(), Size(30, 20));
    auto* copyLabel = dynamic_cast<Text*>(copyBuy->getChildByName("btnTxt"));
    ASSERT_NE(copyLabel, nullptr);
    EXPECT_EQ(copyLabel->getString(), "100");
    EXPECT_EQ(copyLabel->getTextColor(), Color4B(255, 191, 16, 255));
    EXPECT_EQ(copyLabel->getColor(), Color3B(50, 50, 50));
    EXPECT_EQ(copyLabel->getContentSize(), label->getContentSize());
    auto* copyImage = dynamic_cast<ImageView*>(copyRow->getChildByName("image"));
    ASSERT_NE(copyImage, nullptr);
    EXPECT_EQ(copyImage->getScaleX(), -1);
    EXPECT_EQ(copyImage->getScaleY(), 2);
    // The same pointer is expected: the copy shares the sprite frame with the original and does
    // not duplicate it.
    EXPECT_EQ(copyImage->getImage().getSpriteFrame(), image->getImage().getSpriteFrame());
    auto* copyBar = dynamic_cast<LoadingBar*>(copyRow->getChildByName("stateBar"));
    ASSERT_NE(copyBar, nullptr);
    EXPECT_EQ(copyBar->getPercent(), 40);
    EXPECT_EQ(copyBar->getDirection(), LoadingBar::Direction::RIGHT);
    Node* copyHolder = copyRow->getChildByName("holder");
    ASSERT_NE(copyHolder, nullptr);
    EXPECT_EQ(copyHolder->getTag(), 7);
    auto* copyStar = dynamic_cast<eng::Sprite*>(copyHolder->getChildByName("star_on"));
    ASSERT_NE(copyStar, nullptr);
    EXPECT_EQ(copyStar->getOpacity(), 100);
    EXPECT_EQ(copyStar->getSpriteFrame(), star->getSpriteFrame());

    // Independent of the original, and without its callbacks.
    copyLabel->setString("200");
    EXPECT_EQ(label->getString(), "100");
    // The copy took over the disabled state, and a disabled button would get no tap whether or not
    // callbacks had been copied.
    copyBuy->setEnabled(true);
    copyRow->setPosition(Vec2(0, 300));
    scene->addChild(copyRow);
    // (15, 10) is the middle of the 30 by 20 button.
    driver.tapAt(copyBuy->convertToWorldSpace(Vec2(15, 10)));
    EXPECT_EQ(originalTaps, 0);
    // The second tap at the same place, now with a listener, proves that the first one was really
    // delivered and that the zero above is not due to a miss.
    record(copyBuy);
    driver.tapAt(copyBuy->convertToWorldSpace(Vec2(15, 10)));
    EXPECT_EQ(joined(), "buyBtn:B buyBtn:E");
}

TEST_F(WidgetTest, TextSizeFollowsFontMetricsAndKeepsTwoColours) {
    Text* text = Text::create("Kill 12 zombies", "", 24);
    eng::Font* font = eng::Font::getDefault();
    EXPECT_EQ(text->getContentSize(), font->measure("Kill 12 zombies", 24));
    text->setString("Go");
    EXPECT_EQ(text->getContentSize(), font->measure("Go", 24));
    text->setFontSize(48);
    // The width scales in proportion to the font size, so going from 24 to 48 doubles it.
    EXPECT_FLOAT_EQ(text->getContentSize().width, 2 * font->measure("Go", 24).width);
    text->setTextColor(Color4B(192, 192, 192, 255));
    text->setColor(Color3B(255, 191, 16));
    EXPECT_EQ(text->getTextColor(), Color4B(192, 192, 192, 255));
    EXPECT_EQ(text->getColor(), Color3B(255, 191, 16));
    // Five bytes of UTF-8 form three characters, since each C3 A9 pair is one of them; the length
    // counts characters, not bytes.
    EXPECT_EQ(Text::create("\xC3\xA9t\xC3\xA9", "", 10)->getStringLength(), 3u);

    // A set text area fixes the content size whatever the string is. Going back to zero makes the
    // size follow the text again, at the font size of 48 still in force.
    text->setTextAreaSize(Size(200, 60));
    text->setString("a much longer text than before");
    EXPECT_EQ(text->getContentSize(), Size(200, 60));
    EXPECT_EQ(text->getTextLayout().area, Size(200, 60));
    text->setTextAreaSize(Size::ZERO);
    EXPECT_EQ(text->getContentSize(), font->measure("a much longer text than before", 48));
}

TEST_F(WidgetTest, PicturesGiveContentSizesUnlessAdaptingIsOff) {
    auto* cache = eng::SpriteFrameCache::getInstance();
    // The picture rectangle is 40 by 30 but the frame's original size is 44 by 32, and the
    // original size is the one that becomes the content size.
    cache->addSpriteFrame(
        eng::SpriteFrame::create(nullptr, "", Rect(0, 0, 40, 30), false, Vec2::ZERO, Size(44, 32)),
        "coin.png");
    ImageView* view = ImageView::create("coin.png", TextureResType::PLIST);
    EXPECT_EQ(view->getContentSize(), Size(44, 32));
    view->setContentSize(Size(10, 10));  // recorded, not shown while adapting
    EXPECT_EQ(view->getContentSize(), Size(44, 32));
    // Turning adaptation off brings the recorded 10 by 10 into force, and loading a picture
    // afterwards must not change it.
    view->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(view->getContentSize(), Size(10, 10));
    view->loadTexture("coin.png", TextureResType::PLIST);
    EXPECT_EQ(view->getContentSize(), Size(10, 10));

    // Emptied first, so that a line found below comes from the failed load. The image stays empty
    // but remembers the name asked for.
    eng::LogRecord::clear();
    ImageView* missing = ImageView::create("nothing.png", TextureResType::PLIST);
    EXPECT_TRUE(missing->getImage().empty());
    EXPECT_EQ(missing->getImage().getName(), "nothing.png");
    EXPECT_FALSE(eng::LogRecord::lines().empty());

    Button* b = Button::create("coin.png", "", "", TextureResType::PLIST);
    EXPECT_EQ(b->getContentSize(), Size(44, 32));
    b->loadTexturePressed("coin.png", TextureResType::PLIST);
    // Addresses are compared because both pictures come from "coin.png" and their contents could
    // not tell them apart.
    EXPECT_EQ(&b->getCurrentImage(), &b->getNormalImage());
    b->setHighlighted(true);
    EXPECT_EQ(&b->getCurrentImage(), &b->getPressedImage());
    // The button is disabled straight after being highlighted, so this also shows that the pressed
    // picture does not stay on.
    b->setEnabled(false);  // no disabled picture: the normal one
    EXPECT_EQ(&b->getCurrentImage(), &b->getNormalImage());
}

TEST_F(WidgetTest, LoadingBarPercentIsClampedAndFillsFromItsSide) {
    LoadingBar* bar = LoadingBar::create();
    bar->ignoreContentAdaptWithSize(false);
    bar->setContentSize(Size(200, 20));
    // Values outside 0 to 100 go to the nearer end and NaN counts as 0; NaN needs its own care
    // because comparisons with it are false. The last case is integer arithmetic, 200 / 3 = 66,
    // before it becomes a float.
    struct Case {
        float percent;
        float expected;
    } cases[] = {{40, 40}, {-5, 0}, {150, 100}, {std::nanf(""), 0}, {100 * 2 / 3, 66}};
    for (const Case& c : cases) {
        bar->setPercent(c.percent);
        EXPECT_EQ(bar->getPercent(), c.expected);
    }
    // A quarter of 200 is 50 wide. Filled from the right, it starts at 200 - 50 = 150.
    bar->setPercent(25);
    EXPECT_EQ(bar->getFilledRect(), Rect(0, 0, 50, 20));
    bar->setDirection(LoadingBar::Direction::RIGHT);
    EXPECT_EQ(bar->getFilledRect(), Rect(150, 0, 50, 20));
}

// Stacking starts at the top left corner of the box: "a" is 100 high with its anchor at its lower
// left, so its y is 300 - 100 = 200. The text hangs below that, and its centred anchor adds half
// its own size to the sums. No frame is run between a change and its check, so the positions must
// be up to date at once.
TEST_F(WidgetTest, LayoutTypesStackChildren) {
    Layout* box = Layout::create();
    box->setContentSize(Size(200, 300));
    Layout* a = Layout::create();
    a->setContentSize(Size(50, 100));
    Text* b = Text::create("b", "", 20);  // anchor (0.5, 0.5)
    box->addChild(a);
    box->addChild(b);
    EXPECT_EQ(a->getPosition(), Vec2::ZERO);  // absolute: untouched
    box->setLayoutType(Layout::Type::VERTICAL);
    EXPECT_EQ(a->getPosition(), Vec2(0, 200));
    Size bs = b->getContentSize();
    EXPECT_FLOAT_EQ(b->getPositionY(), 200 - bs.height / 2);
    EXPECT_FLOAT_EQ(b->getPositionX(), bs.width / 2);
    box->setLayoutType(Layout::Type::HORIZONTAL);
    EXPECT_EQ(a->getPosition(), Vec2(0, 200));
    // Side by side, the text begins where "a" ends, at x = 50; once "a" is gone it begins at 0.
    EXPECT_FLOAT_EQ(b->getPositionX(), 50 + bs.width / 2);
    a->removeFromParent();  // the rest closes up
    EXPECT_FLOAT_EQ(b->getPositionX(), bs.width / 2);
}

}  // namespace
