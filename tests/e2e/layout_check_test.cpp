// The layout check on small scenes built for it: a label moved off its board is caught by its path and
// both rectangles, each other kind of fault is caught, and what is meant to be (an icon on its own text, a
// picture under a text, a row clipped away by its list or a stencil, a button under an overlay's backdrop, a
// hidden or transparent node) is no fault.
#include <gtest/gtest.h>

#include <functional>

#include "engine/effects/ClippingNode.h"
#include "engine/effects/DrawNode.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "support/GameFixture.h"
#include "support/LayoutCheck.h"

namespace {

using layoutcheck::FaultKind;

// Adds a text centred on (x, y) in the parent's own coordinates. The name becomes the last step of
// the path in a fault, and the text is returned so that a case can change it further or hang a
// child on it.
eng::ui::Text* label(eng::Node* parent, const std::string& name, const std::string& text, float x, float y) {
    eng::ui::Text* t = eng::ui::Text::create(text, "", 20);
    t->setName(name);
    t->setPosition(x, y);
    parent->addChild(t);
    return t;
}

// The picture is a sprite sheet frame, looked up by its frame name rather than as a file. Siblings
// are drawn in the order they are added, so calling this after label() puts the picture above the
// text and calling it before puts it below.
eng::ui::ImageView* picture(eng::Node* parent, const std::string& name, const std::string& frame, float x,
                            float y) {
    eng::ui::ImageView* image = eng::ui::ImageView::create(frame, eng::ui::TextureResType::PLIST);
    image->setName(name);
    image->setPosition(x, y);
    parent->addChild(image);
    return image;
}

// The title is the button's own text, not a child node, so a fault in it is reported as
// "go:title", while a label added below a button gets a path step of its own, as in "buy/btnTxt".
eng::ui::Button* button(eng::Node* parent, const std::string& name, float x, float y,
                        const std::string& title = "") {
    eng::ui::Button* b = eng::ui::Button::create("btn_normal.png", "", "", eng::ui::TextureResType::PLIST);
    b->setName(name);
    b->setPosition(x, y);
    b->setTitleText(title);
    parent->addChild(b);
    return b;
}

// A full-screen touch panel, as an overlay's backdrop; `touch` false for one that takes no touches.
eng::ui::Layout* backdrop(eng::Node* parent, float width = 1280, float height = 720, bool touch = true) {
    // The panel gets neither name nor position, so it starts at the parent's origin. What it
    // covers depends on when it is called: buttons added before it lie beneath it, those added
    // after it lie above.
    eng::ui::Layout* panel = eng::ui::Layout::create();
    panel->setContentSize(eng::Size(width, height));
    panel->setTouchEnabled(touch);
    parent->addChild(panel);
    return panel;
}

// A board as the pack draws one: "Board" at the screen's centre with its "frame" picture, 576 x 432.
eng::Node* board(eng::Node* screen) {
    // Around the centre (640, 360) the frame covers x from 352 to 928 and y from 144 to 576.
    // Children of the board are placed relative to that centre, so a label at (0, 40) stands at
    // (640, 400) on the screen.
    eng::Node* node = eng::Node::create();
    node->setName("Board");
    node->setPosition(640, 360);
    eng::Sprite* frame = eng::Sprite::createWithSpriteFrameName("board_bg.png");
    frame->setName("frame");
    frame->setScale(6, 4.5f);
    node->addChild(frame);
    screen->addChild(node);
    return node;
}

class LayoutCheckTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        bootGame();
    }

    // A new scene holding one empty screen named "screen".
    eng::Node* freshScreen() {
        // The names given here start each expected path: "Scene/screen/...". The screen node stays
        // at the origin, so positions given to its children are screen positions.
        eng::Scene* scene = eng::Scene::create();
        eng::Node* screen = eng::Node::create();
        scene->addChild(screen, 0, "screen");
        eng::Director::getInstance()->replaceScene(scene);
        // The director swaps scenes at a frame step, not inside replaceScene, so one frame has to
        // run before the new scene is the one being checked.
        frames(1);
        return screen;
    }
};

TEST_F(LayoutCheckTest, MovedLabelIsReportedByPathAndBothRectangles) {
    eng::Node* screen = freshScreen();
    eng::Node* b = board(screen);
    eng::ui::Text* title = label(b, "title", "Settings", 0, 40);
    // The board has to be free of faults first, so that the single fault found below can come only
    // from the move.
    ASSERT_TRUE(layoutcheck::findFaults().empty()) << layoutcheck::report(layoutcheck::findFaults());

    // 640 + 400 puts the title's centre at x = 1040, past the frame's right edge at 928 but well
    // inside the screen's 1280, so OffBoard is expected and not OffScreen.
    title->setPosition(eng::Vec2(400, 40));  // off the board, still on the screen
    const std::vector<layoutcheck::Fault> faults = layoutcheck::findFaults();
    // An assertion, because the lines below index the first fault.
    ASSERT_EQ(faults.size(), 1u) << layoutcheck::report(faults);
    EXPECT_EQ(faults[0].kind, FaultKind::OffBoard);
    EXPECT_EQ(faults[0].path, "Scene/screen/Board/title");
    EXPECT_EQ(faults[0].otherPath, "board frame");
    // The expected board rectangle is worked out from the frame node itself, with its scale and
    // the board's position applied, so its origin comes to (352, 144).
    const eng::Rect frame = b->getChildByName("frame")->getNodeToWorldTransform().apply(
        eng::Rect(eng::Vec2::ZERO, b->getChildByName("frame")->getContentSize()));
    EXPECT_EQ(faults[0].otherBox.origin, frame.origin);
    // A text is anchored at its middle, so its left edge is the centre, 1040, less half its width.
    EXPECT_FLOAT_EQ(faults[0].box.getMinX(), 640 + 400 - title->getContentSize().width / 2);
    EXPECT_NE(faults[0].describe().find("Scene/screen/Board/title"), std::string::npos);
}

TEST_F(LayoutCheckTest, EachKindOfFaultIsCaughtAndWhatIsMeantIsNot) {
    struct Case {
        const char* what;
        std::function<void(eng::Node* screen)> build;
        // Compared one by one in the order the faults are found; an empty list means the scene
        // must give no fault at all.
        std::vector<std::pair<FaultKind, std::string>> expected;  // kind, path
    };
    const Case cases[] = {
        {"a text past the screen's left edge",
         [](eng::Node* s) { label(s, "far", "Far", -30, 300); },
         {{FaultKind::OffScreen, "Scene/screen/far"}}},
        {"a button above the screen",
         [](eng::Node* s) { button(s, "up", 300, 715); },
         {{FaultKind::OffScreen, "Scene/screen/up"}}},
        {"two buttons on each other",
         [](eng::Node* s) {
             // The centres are only 20 and 10 apart. The pair gives one fault, not two, under the
             // path of the button drawn first.
             button(s, "a", 300, 300);
             button(s, "b", 320, 310);
         },
         {{FaultKind::ButtonsOverlap, "Scene/screen/a"}}},
        {"two texts on each other",
         [](eng::Node* s) {
             label(s, "name", "Armour plate", 300, 300);
             label(s, "price", "50", 340, 300);
         },
         {{FaultKind::TextsOverlap, "Scene/screen/name"}}},
        {"a text wider than its area",
         [](eng::Node* s) {
             label(s, "note", "A long line of text", 300, 300)->setTextAreaSize(eng::Size(60, 30));
         },
         {{FaultKind::TextTooWide, "Scene/screen/note"}}},
        {"a title wider than its button",
         [](eng::Node* s) { button(s, "go", 300, 300, "A title far too long for it"); },
         {{FaultKind::TextTooWide, "Scene/screen/go:title"}}},
        {"a label on a button wider than it",
         [](eng::Node* s) { label(button(s, "buy", 300, 300), "btnTxt", "Buy it now for less", 60, 24); },
         {{FaultKind::TextTooWide, "Scene/screen/buy/btnTxt"}}},
        {"a coin icon drawn over its price",
         [](eng::Node* s) {
             // The order matters: the icon is added after the price and so drawn over it. The same
             // two nodes added the other way round are a later case with no fault.
             label(s, "price", "1700", 300, 300);
             picture(s, "Image_1", "coin.png", 290, 300);
         },
         {{FaultKind::TextCovered, "Scene/screen/price"}}},
        {"siblings sharing a name are numbered",
         [](eng::Node* s) {
             // Both paths would read "Scene/screen/item", so a number counted from 0 tells them
             // apart, and the first one drawn is item[0].
             label(s, "item", "One", 300, 300);
             label(s, "item", "One", 300, 300);
         },
         {{FaultKind::TextsOverlap, "Scene/screen/item[0]"}}},
        {"an icon that is the text's own child",
         [](eng::Node* s) { picture(label(s, "coins", "120", 300, 300), "icon", "coin.png", 0, 10); },
         {}},
        {"a mark on the button a title is drawn on",
         [](eng::Node* s) { picture(button(s, "soundBtn", 300, 300, "Sound"), "x", "check.png", 30, 24); },
         {}},
        {"a picture drawn under its text",
         [](eng::Node* s) {
             picture(s, "Image_1", "coin.png", 300, 300);
             label(s, "price", "1700", 300, 300);
         },
         {}},
        {"a row clipped away by its list",
         [](eng::Node* s) {
             // The list shows x from 100 to 300 and y from 100 to 200. The row's centre is at y =
             // 100 - 200 = -100, so without the clipping it would be off the screen.
             eng::ui::Layout* list = eng::ui::Layout::create();
             list->setClippingEnabled(true);
             list->setContentSize(eng::Size(200, 100));
             list->setPosition(eng::Vec2(100, 100));
             s->addChild(list);
             label(list, "row", "Out of view", 100, -200);  // below the screen, were it not cut away
         },
         {}},
        {"a button under an overlay's full-screen backdrop",
         [](eng::Node* s) {
             // These two buttons stand as close as the pair reported as overlapping above; only
             // the backdrop added between them makes the difference.
             button(s, "control", 300, 300);
             backdrop(s);
             button(s, "go", 320, 310);
         },
         {}},
        {"beside it, a control drawn above the overlay",
         [](eng::Node* s) {
             // All three buttons overlap, but "under" is behind the backdrop and drops out, which
             // leaves "go" and "fire" as the one pair. "fire" is added with order 1, so it is
             // drawn above its siblings of order 0 and the fault is named after "go".
             button(s, "under", 300, 300);
             backdrop(s);
             button(s, "go", 320, 310);
             s->addChild(eng::ui::Button::create("btn_normal.png", "", "", eng::ui::TextureResType::PLIST), 1,
                         "fire");
             s->getChildByName("fire")->setPosition(eng::Vec2(330, 320));
         },
         {{FaultKind::ButtonsOverlap, "Scene/screen/go"}}},
        {"a backdrop that takes no touches",
         [](eng::Node* s) {
             button(s, "control", 300, 300);
             backdrop(s, 1280, 720, false);
             button(s, "go", 320, 310);
         },
         {{FaultKind::ButtonsOverlap, "Scene/screen/control"}}},
        {"a touch panel short of the screen",
         [](eng::Node* s) {
             // The panel does lie over both buttons, but it leaves the top 120 of the screen's 720
             // open, so it does not count as a backdrop and the pair is still reported.
             button(s, "control", 300, 300);
             backdrop(s, 1280, 600);
             button(s, "go", 320, 310);
         },
         {{FaultKind::ButtonsOverlap, "Scene/screen/control"}}},
        {"a row cut away by a clipping node's stencil",
         [](eng::Node* s) {
             // The stencil is drawn in the clipper's coordinates, so it leaves the same window as
             // the clipped list above: x from 100 to 300, y from 100 to 200.
             eng::DrawNode* stencil = eng::DrawNode::create();
             stencil->drawSolidRect(eng::Vec2(0, 0), eng::Vec2(200, 100), eng::Color4F(1, 1, 1, 1));
             eng::ClippingNode* clipper = eng::ClippingNode::create(stencil);
             clipper->setPosition(eng::Vec2(100, 100));
             s->addChild(clipper);
             label(clipper, "row", "Out of view", 100, -200);
         },
         {}},
        {"hidden and transparent nodes",
         [](eng::Node* s) {
             // All three texts share one place, so counting either "a" or "b" would give an
             // overlap with "c".
             label(s, "a", "Hidden", 300, 300)->setVisible(false);
             label(s, "b", "Clear", 300, 300)->setOpacity(0);
             label(s, "c", "Shown", 300, 300);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own scene, so no node of an earlier case can add a fault to a later
        // one.
        c.build(freshScreen());
        const std::vector<layoutcheck::Fault> faults = layoutcheck::findFaults();
        // Equal counts keep the indexing of the expected list in range. A mismatch ends the whole
        // test here, so later cases are not run, while a wrong kind or path below lets them go on.
        ASSERT_EQ(faults.size(), c.expected.size()) << layoutcheck::report(faults);
        for (std::size_t i = 0; i < faults.size(); ++i) {
            EXPECT_EQ(faults[i].kind, c.expected[i].first) << faults[i].describe();
            EXPECT_EQ(faults[i].path, c.expected[i].second) << faults[i].describe();
        }
    }
}

}  // namespace
