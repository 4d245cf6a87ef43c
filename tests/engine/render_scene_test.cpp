// The software renderer on small scenes: placement, draw order, opacity, tint, clipping, frames, widgets.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/effects/ClippingNode.h"
#include "engine/effects/DrawNode.h"
#include "engine/platform/Director.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture2D.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

// Builds small node trees, renders them onto a blank canvas and probes single pixels for exact
// colours. Solid-coloured sprites and layers make a pixel's colour tell which node was drawn last
// there, and a transparent pixel tells that nothing was. The fixture's draw does the rendering and
// may be called again on the same tree after a change, which several tests use to compare before
// and after. Probes sit just inside and just outside an expected edge, with y running upwards from
// the canvas's bottom row. The fixture resets the shared director and frame cache, so scenes do
// not affect each other.
const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kWhite(255, 255, 255, 255);
// What an untouched pixel reads as, since draw starts from a canvas nothing has been painted on.
const Color4B kNone = Color4B::TRANSPARENT;

// Four bytes per pixel in the order red, green, blue, alpha, the layout createWithPixels is given
// throughout these tests.
Texture2D* solid(int w, int h, const Color4B& c) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return Texture2D::createWithPixels(w, h, px);
}

Sprite* solidSprite(int w, int h, const Color4B& c) {
    return Sprite::createWithTexture(solid(w, h, c));
}

// The box of the pixels that hold anything.
Rect inkBox(const Canvas& canvas) {
    // The extremes start reversed, so the first inked pixel sets all four. A maxX still at -1
    // means nothing was found, and returning early then keeps INT_MAX out of the box.
    int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.getPixel(x, y).a > 0) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    if (maxX < 0) return Rect::ZERO;
    // The extremes are pixel indices and both count, hence the + 1: ink in column 5 alone gives a
    // box one wide.
    return Rect(static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX + 1),
                static_cast<float>(maxY - minY + 1));
}

class RenderScene : public ::testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    void TearDown() override {
        // Tests register frames under fixed names such as "bar.png"; without this they would stay
        // in the shared cache for the next test.
        SpriteFrameCache::destroyInstance();
        Director::reset();
    }
    // The root is drawn with its own position, scale and rotation, so a lone sprite needs no
    // parent. Placeholders are set explicitly on every call, whatever the renderer's default is.
    Canvas draw(Node* root, int w = 100, int h = 100, bool placeholders = false) {
        Canvas canvas(w, h);
        Renderer renderer(canvas);
        renderer.setPlaceholdersEnabled(placeholders);
        renderer.render(root);
        return canvas;
    }
};

struct Probe {
    int x, y;
    Color4B expected;
};

TEST_F(RenderScene, SpritePlacementFollowsTheNodeTransform) {
    struct Case {
        const char* name;
        void (*setUp)(Sprite*);
        std::vector<Probe> probes;
    } cases[] = {
        {"centre anchor",
         [](Sprite* s) { s->setPosition(50, 40); },
         {{45, 35, kRed}, {54, 44, kRed}, {44, 40, kNone}, {55, 40, kNone}, {50, 45, kNone}}},
        {"lower-left anchor",
         [](Sprite* s) {
             s->setAnchorPoint({0, 0});
             s->setPosition(50, 40);
         },
         {{50, 40, kRed}, {59, 49, kRed}, {49, 40, kNone}, {60, 49, kNone}}},
        {"scale",
         [](Sprite* s) {
             s->setPosition(50, 40);
             // Scaling works about the anchor, here the centre, so the sprite grows to x 40..59
             // and y 30..49.
             s->setScale(2);
         },
         {{40, 30, kRed}, {59, 49, kRed}, {39, 40, kNone}, {60, 40, kNone}}},
        {"mirrored scale",
         [](Sprite* s) {
             s->setAnchorPoint({0, 0});
             s->setPosition(50, 40);
             // Mirroring about an anchor on the left edge flips the sprite to the other side of x
             // = 50, onto columns 40..49.
             s->setScaleX(-1);
         },
         {{40, 40, kRed}, {49, 49, kRed}, {50, 40, kNone}}},
        {"rotation about the anchor",
         [](Sprite* s) {
             s->setPosition(50, 40);
             // The square becomes a diamond reaching 5 * sqrt(2) = 7.07 from its centre. Pixel
             // (50, 46) has its centre 0.5 + 6.5 = 7 away, measured along the axes, and is inside;
             // (54, 44) is at 4.5 + 4.5 = 9, outside.
             s->setRotation(45);
         },
         {{50, 46, kRed}, {43, 40, kRed}, {54, 44, kNone}, {45, 35, kNone}}},
        {"skew",
         [](Sprite* s) {
             s->setAnchorPoint({0, 0});
             s->setPosition(50, 40);
             // A 45 degree skew moves each row right by its height above the anchor. Row 49 is 9.5
             // up and spans 59.5..69.5, so pixel 60 is covered and 50 is not; row 40 moves by just
             // 0.5.
             s->setSkewX(45);
         },
         {{60, 49, kRed}, {50, 49, kNone}, {51, 40, kRed}}},
    };
    for (const Case& c : cases) {
        // A new sprite per case, so that no setting of one case carries into the next.
        Sprite* sprite = solidSprite(10, 10, kRed);
        c.setUp(sprite);
        Canvas canvas = draw(sprite);
        for (const Probe& p : c.probes)
            EXPECT_EQ(canvas.getPixel(p.x, p.y), p.expected) << c.name << " at " << p.x << "," << p.y;
    }
}

TEST_F(RenderScene, ParentTransformsCompose) {
    Node* parent = Node::create();
    parent->setPosition(20, 10);
    parent->setScale(2);
    parent->setRotation(90);  // clockwise: local +x points down
    Sprite* child = solidSprite(5, 5, kRed);
    child->setAnchorPoint({0, 0});
    child->setPosition(5, 0);
    parent->addChild(child);
    // The child falls wholly below the canvas's bottom edge, so this probe must find nothing.
    Canvas canvas = draw(parent);
    // Local (5..10, 0..5) scaled by 2 and turned: x' = 20 + 2y, y' = 10 − 2x → x 20..30, y −10..0.
    EXPECT_EQ(canvas.getPixel(25, 5), kNone);
    Sprite* up = solidSprite(5, 5, kBlue);
    up->setAnchorPoint({0, 0});
    up->setPosition(-10, 0);  // x' = 20..30, y' = 10 − 2·(−10..−5) = 20..30
    parent->addChild(up);
    canvas = draw(parent);
    // This probe settles the turning direction: turned the other way, the blue child would land at
    // x 10..20 below the canvas.
    EXPECT_EQ(canvas.getPixel(25, 25), kBlue);
    EXPECT_EQ(canvas.getPixel(25, 31), kNone);
}

TEST_F(RenderScene, DrawOrderFollowsZThenArrival) {
    Sprite* parent = solidSprite(20, 20, kRed);
    parent->setPosition(50, 50);
    Sprite* behind = solidSprite(40, 10, kBlue);  // wider than the parent, straddling it
    // Child positions count from the parent's lower-left corner, at (40, 40) on the canvas, so
    // (10, 10) puts both children on the parent's centre. The blue bar covers x 30..69 and the
    // green one x 45..54, which leaves (42, 50) to parent and blue bar alone.
    behind->setPosition(10, 10);
    parent->addChild(behind, -1);
    Sprite* front = solidSprite(10, 40, kGreen);
    front->setPosition(10, 10);
    parent->addChild(front, 1);
    Canvas canvas = draw(parent);
    EXPECT_EQ(canvas.getPixel(42, 50), kRed);    // parent over the negative-z child
    EXPECT_EQ(canvas.getPixel(65, 50), kBlue);   // the child shows outside the parent
    EXPECT_EQ(canvas.getPixel(50, 50), kGreen);  // the positive-z child on top of both

    // Equal z: the later arrival is on top; re-ordering sends a child to the back of its z group.
    Node* root = Node::create();
    Sprite* first = solidSprite(10, 10, kRed);
    Sprite* second = solidSprite(10, 10, kBlue);
    first->setPosition(50, 50);
    second->setPosition(50, 50);
    root->addChild(first);
    root->addChild(second);
    EXPECT_EQ(draw(root).getPixel(50, 50), kBlue);
    first->setLocalZOrder(1);
    // Coming back to z 0 makes this sprite the newest arrival in that group. It is now drawn after
    // the blue one and covers it.
    first->setLocalZOrder(0);
    EXPECT_EQ(draw(root).getPixel(50, 50), kRed);
    second->setVisible(false);
    first->setVisible(false);
    EXPECT_EQ(draw(root).getPixel(50, 50), kNone);
}

TEST_F(RenderScene, OpacityCascadesAndTintStaysOnTheNode) {
    struct Case {
        const char* name;
        uint8_t parentOpacity;
        bool parentIsColourLayer;
        uint8_t childOpacity;
        // Opacities multiply: 128 * 128 / 255 is about 64. A colour layer's opacity applies to its
        // own fill and leaves the child at 255.
        int expectedAlpha;
    } cases[] = {
        {"plain parent", 128, false, 255, 128},
        {"both halved", 128, false, 128, 64},
        {"colour layer keeps its opacity to itself", 128, true, 255, 255},
    };
    for (const Case& c : cases) {
        Node* parent = c.parentIsColourLayer
                           ? static_cast<Node*>(LayerColor::create(Color4B(0, 0, 0, 255), 1, 1))
                           : Node::create();
        parent->setOpacity(c.parentOpacity);
        parent->setColor(Color3B(0, 0, 0));  // a tint of the parent never reaches the child
        Sprite* child = solidSprite(10, 10, kWhite);
        child->setPosition(50, 50);
        child->setOpacity(c.childOpacity);
        parent->addChild(child);
        Color4B got = draw(parent).getPixel(50, 50);
        EXPECT_NEAR(got.a, c.expectedAlpha, 1) << c.name;
        // Full red at reduced alpha shows that getPixel gives colours not multiplied by alpha, and
        // that the parent's black tint did not arrive.
        EXPECT_EQ(got.r, 255) << c.name;
    }
    Sprite* tinted = solidSprite(10, 10, kWhite);
    tinted->setPosition(50, 50);
    tinted->setColor(Color3B(255, 128, 0));
    EXPECT_EQ(draw(tinted).getPixel(50, 50), Color4B(255, 128, 0, 255));
}

TEST_F(RenderScene, ColourLayerFillsItsBoxAndBlendsOver) {
    Node* root = Node::create();
    LayerColor* back = LayerColor::create(Color4B(0, 0, 255, 255), 100, 100);
    // Half as wide as the layer behind it, so x = 75 shows the plain back and x = 25 the blend.
    // Alpha 128 gives red 128 and leaves blue 255 * 127 / 255 = 127.
    LayerColor* veil = LayerColor::create(Color4B(255, 0, 0, 128), 50, 100);
    root->addChild(back);
    root->addChild(veil);
    Canvas canvas = draw(root);
    EXPECT_EQ(canvas.getPixel(75, 10), kBlue);
    Color4B mixed = canvas.getPixel(25, 10);
    EXPECT_NEAR(mixed.r, 128, 1);
    EXPECT_NEAR(mixed.b, 127, 1);
    EXPECT_EQ(mixed.a, 255);
}

TEST_F(RenderScene, ClippingNodeShowsChildrenOnlyInsideItsPolygonStencil) {
    for (bool inverted : {false, true}) {
        DrawNode* stencil = DrawNode::create();
        // The slanted edge is x + y = 40 in the clipping node's space, which starts at (10, 10).
        // Pixel (15, 15) sums to 11 there and is inside; (45, 45) sums to 71, outside the triangle
        // but still within the 60x60 child.
        const Vec2 triangle[3] = {{0, 0}, {40, 0}, {0, 40}};
        stencil->drawPolygon(triangle, 3, Color4F(1, 1, 1, 1), 0, Color4F());
        ClippingNode* clip = ClippingNode::create(stencil);
        // Inverting swaps the visible part of the children but paints nothing beyond them, so (75,
        // 15) stays empty either way.
        clip->setInverted(inverted);
        clip->setPosition(10, 10);
        clip->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 60, 60));
        Canvas canvas = draw(clip);
        EXPECT_EQ(canvas.getPixel(15, 15), inverted ? kNone : kGreen) << inverted;  // inside the triangle
        EXPECT_EQ(canvas.getPixel(45, 45), inverted ? kGreen : kNone) << inverted;  // outside it
        EXPECT_EQ(canvas.getPixel(75, 15), kNone) << inverted;                      // outside the child
    }
}

TEST_F(RenderScene, ReelWindowClipsTheStripToTheReel) {
    // The slot machine's reel: a white root, a centred clipping node of the same size with a rectangle
    // stencil, and a strip sprite that sticks out above and below.
    LayerColor* root = LayerColor::create(Color4B(255, 255, 255, 255), 30, 60);
    root->setPosition(10, 20);
    ClippingNode* clip = ClippingNode::create();
    clip->setContentSize(Size(30, 60));
    clip->setAnchorPoint({0.5f, 0.5f});
    // Centred in a root of the same size, the clipping node's origin coincides with the root's, so
    // the stencil window can be given as 0..30 by 0..60.
    clip->setPosition(15, 30);
    clip->setTag(1);
    DrawNode* stencil = DrawNode::create();
    const Vec2 window[4] = {{0, 0}, {30, 0}, {30, 60}, {0, 60}};
    stencil->drawPolygon(window, 4, Color4F(1, 1, 1, 1), 0, Color4F());
    clip->setStencil(stencil);
    Sprite* strip = solidSprite(30, 100, kRed);
    // The strip spans y 0..99 on the canvas while the window spans 20..79. Rows 21 and 78 must
    // therefore be red and rows 19 and 81 empty.
    strip->setPosition(15, 30);
    clip->addChild(strip);
    root->addChild(clip);
    Canvas canvas = draw(root);
    EXPECT_EQ(canvas.getPixel(20, 21), kRed);
    EXPECT_EQ(canvas.getPixel(20, 78), kRed);
    EXPECT_EQ(canvas.getPixel(20, 19), kNone);
    EXPECT_EQ(canvas.getPixel(20, 81), kNone);
}

TEST_F(RenderScene, StencilThatHoldsItsOwnClippingNodeIsDrawnOnce) {
    Node* holder = Node::create();
    ClippingNode* clip = ClippingNode::create();
    clip->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 20, 20));
    holder->addChild(clip);
    clip->setStencil(holder);  // inside its own stencil the clipping node clips nothing
    // Drawing goes from the holder to the clipping node, then to its stencil, which is the holder
    // again, and back to the same clipping node. That inner visit has to draw unclipped for the
    // recursion to end; it makes the stencil the 20x20 box, which the child then fills.
    Canvas canvas = draw(holder);
    EXPECT_EQ(canvas.getPixel(15, 15), kRed);
    EXPECT_EQ(canvas.getPixel(25, 25), kNone);
    clip->setStencil(nullptr);  // breaks the reference cycle
}

TEST_F(RenderScene, StencilAlphaThresholdUsesTheStencilTexels) {
    // Left half of the stencil picture clear, right half opaque.
    std::vector<uint8_t> px;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            px.insert(px.end(), {255, 255, 255, static_cast<uint8_t>(x < 10 ? 0 : 255)});
    // At 1 the stencil's whole rectangle lets children through, whatever its texels hold. At 0.5
    // the clear left half blocks them, so (5, 5) tells the two apart.
    for (float threshold : {1.0f, 0.5f}) {
        Sprite* stencil = Sprite::createWithTexture(Texture2D::createWithPixels(20, 10, px));
        stencil->setAnchorPoint({0, 0});
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setAlphaThreshold(threshold);
        clip->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 20, 10));
        Canvas canvas = draw(clip);
        EXPECT_EQ(canvas.getPixel(15, 5), kBlue) << threshold;
        EXPECT_EQ(canvas.getPixel(5, 5), threshold >= 1 ? kBlue : kNone) << threshold;
    }
}

TEST_F(RenderScene, SpriteFramesDrawTrimmedAndRotatedRectsInPlace) {
    // Sheet 8x4: the left 4x4 block red over green, stored upright; the same picture turned clockwise at
    // the right (red on the right, green on the left).
    std::vector<uint8_t> px;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            // Texture rows run downwards, so y < 2 is the upper half of the upright block. Turning
            // clockwise takes the top of a picture to its right, which puts red in columns 6 and 7
            // of the other block.
            bool red = x < 4 ? y < 2 : x >= 6;
            px.insert(px.end(),
                      {static_cast<uint8_t>(red ? 255 : 0), static_cast<uint8_t>(red ? 0 : 255), 0, 255});
        }
    Texture2D* sheet = Texture2D::createWithPixels(8, 4, px);
    // The stored 4x4 rectangle is what remains of a 10x10 picture after trimming; the vector is
    // how far its centre lies from the centre of that picture.
    SpriteFrame* upright =
        SpriteFrame::create(sheet, "sheet.png", Rect(0, 0, 4, 4), false, Vec2(2, 1), Size(10, 10));
    SpriteFrame* turned =
        SpriteFrame::create(sheet, "sheet.png", Rect(4, 0, 4, 4), true, Vec2(2, 1), Size(10, 10));
    SpriteFrameCache::getInstance()->addSpriteFrame(upright, "upright.png");
    SpriteFrameCache::getInstance()->addSpriteFrame(turned, "turned.png");
    std::vector<Node*> shown;
    for (SpriteFrame* frame : {upright, turned}) shown.push_back(Sprite::createWithSpriteFrame(frame));
    for (const char* name : {"upright.png", "turned.png"})  // image views place trimmed frames the same way
        shown.push_back(ui::ImageView::create(name, ui::TextureResType::PLIST));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        Node* sprite = shown[i];
        // The list holds upright, turned, upright, turned: two sprites, then two image views, so
        // odd entries are the turned frame. It is used here just to label failures.
        SpriteFrame* frame = i % 2 ? turned : upright;
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(20, 20);
        // The node must report the untrimmed size. The positions below are counted from that box,
        // so a mismatch ends the test.
        ASSERT_EQ(sprite->getContentSize(), Size(10, 10));
        Canvas canvas = draw(sprite);
        // Trimmed rect at ((10 − 4) / 2 + 2, (10 − 4) / 2 + 1) = (5, 4) inside the sprite.
        EXPECT_EQ(canvas.getPixel(25, 27), kRed) << frame->isRotated();
        // The trimmed picture covers x 25..28 and y 24..27, with green in the lower half and red
        // in the upper. The same probes hold for both frames because the turned one must be drawn
        // upright again.
        EXPECT_EQ(canvas.getPixel(25, 24), kGreen) << frame->isRotated();
        EXPECT_EQ(canvas.getPixel(24, 24), kNone) << frame->isRotated();
        EXPECT_EQ(canvas.getPixel(29, 28), kNone) << frame->isRotated();
    }
}

TEST_F(RenderScene, LoadingBarShowsItsShareFromEitherSide) {
    // The bar looks its picture up by name with the PLIST type, so the frame has to be in the
    // cache before the bar is created.
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::create(solid(50, 4, kWhite), "bar.png", Rect(0, 0, 50, 4), false, Vec2(), Size(50, 4)),
        "bar.png");
    for (auto direction : {ui::LoadingBar::Direction::LEFT, ui::LoadingBar::Direction::RIGHT}) {
        // 30 percent of 50 pixels is 15: columns 10..24 when filled from the left, 45..59 from the
        // right. Column 25 is empty in both.
        ui::LoadingBar* bar = ui::LoadingBar::create("bar.png", ui::TextureResType::PLIST, 30);
        bar->setDirection(direction);
        bar->setAnchorPoint({0, 0});
        bar->setPosition(10, 10);
        bar->setColor(Color3B(0, 255, 0));
        Canvas canvas = draw(bar);
        bool left = direction == ui::LoadingBar::Direction::LEFT;
        EXPECT_EQ(canvas.getPixel(10, 11), left ? kGreen : kNone);
        EXPECT_EQ(canvas.getPixel(24, 11), left ? kGreen : kNone);
        EXPECT_EQ(canvas.getPixel(25, 11), kNone);
        EXPECT_EQ(canvas.getPixel(45, 11), left ? kNone : kGreen);
        EXPECT_EQ(canvas.getPixel(59, 11), left ? kNone : kGreen);
    }
}

TEST_F(RenderScene, LayoutBackgroundAndClipping) {
    ui::Layout* layout = ui::Layout::create();
    layout->setContentSize(Size(40, 40));
    layout->setPosition(10, 10);
    layout->setBackGroundColor(Color3B(0, 0, 255));
    layout->setBackGroundColorOpacity(255);
    Sprite* wide = solidSprite(80, 10, kRed);
    // The strip runs from x = -10 to 69 on the canvas and the layout from 10 to 49, so (65, 30) is
    // on the strip but outside the layout.
    wide->setPosition(20, 20);
    layout->addChild(wide);
    Canvas open = draw(layout);
    EXPECT_EQ(open.getPixel(45, 45), kBlue);
    EXPECT_EQ(open.getPixel(65, 30), kRed);
    // The same tree is drawn again with clipping as the one difference, so a change at (65, 30)
    // comes from clipping alone.
    layout->setClippingEnabled(true);
    Canvas clipped = draw(layout);
    EXPECT_EQ(clipped.getPixel(45, 30), kRed);
    EXPECT_EQ(clipped.getPixel(65, 30), kNone);
}

TEST_F(RenderScene, TextInksInsideItsContentSizeWithBothColours) {
    ui::Text* text = ui::Text::create("Hello", "", 24);
    text->setAnchorPoint({0, 0});
    text->setPosition(10, 20);
    text->setTextColor(Color4B(255, 255, 0, 255));
    text->setColor(Color3B(255, 0, 255));  // × yellow = red
    const Size size = text->getContentSize();
    ASSERT_GT(size.width, 0);
    Canvas canvas = draw(text, 200, 100);
    Rect ink = inkBox(canvas);
    ASSERT_FALSE(ink.isEmpty());
    // The bounds give one pixel on each side for glyph edges that only partly cover a pixel.
    EXPECT_GE(ink.getMinX(), 10 - 1);
    EXPECT_GE(ink.getMinY(), 20 - 1);
    EXPECT_LE(ink.getMaxX(), 10 + size.width + 1);
    EXPECT_LE(ink.getMaxY(), 20 + size.height + 1);
    // Lower limits as well, since a single stray dot would satisfy the four bounds above.
    EXPECT_GT(ink.size.width, size.width * 0.7f);
    EXPECT_GT(ink.size.height, size.height * 0.4f);
    // Glyph edges come out with partial alpha, so an exact match needs a fully covered pixel. One
    // is enough to prove the product of the two colours.
    bool sawRed = false;
    for (int y = 0; y < canvas.height() && !sawRed; ++y)
        for (int x = 0; x < canvas.width() && !sawRed; ++x) sawRed = canvas.getPixel(x, y) == kRed;
    EXPECT_TRUE(sawRed);

    // The last row of a fractional line height is drawn: an underscore sits on the box's bottom edge.
    ui::Text* underscored = ui::Text::create("a_b", "", 12);
    underscored->setAnchorPoint({0, 0});
    underscored->setPosition(10, 20);
    Rect low = inkBox(draw(underscored, 200, 100));
    EXPECT_LE(low.getMinY(), 21);

    // Doubling the node's scale doubles the inked box.
    text->setScale(2);
    Rect big = inkBox(draw(text, 200, 100));
    // Three pixels of slack, because glyph edges fall on different pixels at the larger size. The
    // canvas is 200 wide so that the doubled text still fits; inkBox sees just what lands on it.
    EXPECT_NEAR(big.size.width, ink.size.width * 2, 3);
}

TEST_F(RenderScene, PlaceholdersOutlineNodesWithoutPictures) {
    Node* root = Node::create();
    Sprite* missing = Sprite::create();
    missing->setName("hero");
    missing->setAnchorPoint({0, 0});
    missing->setPosition(10, 10);
    // Without a picture the sprite has no size of its own; this gives it a box over x 10..69 and y
    // 10..39, whose four sides are probed below.
    missing->setContentSize(Size(60, 30));
    root->addChild(missing);
    Node* container = ui::Layout::create();  // a layout without pictures is a container, not a placeholder
    container->setContentSize(Size(100, 100));
    root->addChild(container);
    Canvas canvas = draw(root, 100, 100, true);
    const Color4B outline = Renderer::kPlaceholderColor;
    EXPECT_EQ(canvas.getPixel(10, 10), outline);
    EXPECT_EQ(canvas.getPixel(40, 10), outline);
    EXPECT_EQ(canvas.getPixel(69, 25), outline);
    EXPECT_EQ(canvas.getPixel(40, 39), outline);
    EXPECT_EQ(canvas.getPixel(60, 14), kNone);  // inside, clear of the label
    EXPECT_EQ(canvas.getPixel(99, 99), kNone);  // the layout draws nothing
    bool labelled = false;                      // the name is written near the top-left corner
    // The searched area lies inside the outline, so any ink found there has to come from the
    // label.
    for (int y = 28; y < 38 && !labelled; ++y)
        for (int x = 12; x < 30 && !labelled; ++x) labelled = canvas.getPixel(x, y).a > 0;
    EXPECT_TRUE(labelled);
    EXPECT_TRUE(inkBox(draw(root, 100, 100, false)).isEmpty());
    // Built by hand because the fixture's draw sets the placeholder switch on every call and would
    // hide the renderer's default.
    Canvas plain(100, 100);
    Renderer byDefault(plain);
    EXPECT_FALSE(byDefault.isPlaceholdersEnabled()) << "outlines are a debugging aid, off by default";
    byDefault.render(root);
    EXPECT_TRUE(inkBox(plain).isEmpty());
}

}  // namespace
