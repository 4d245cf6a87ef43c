// Scenes, layers, colour layers and sprites: default sizes, failed creation, frames and textures.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

namespace {

using eng::Director;
using eng::Size;
using eng::Vec2;

// Creates scenes, layers, colour layers and sprites and checks the sizes they start with, what bad
// input returns and how a sprite changes between frames and a whole texture. Default sizes come
// from the Director's visible size, so the fixture attaches a view before each test, with a frame
// shape unlike the design shape to tell the two sizes apart. The sprite tests share this one sheet
// image, and TearDown destroys the frame and texture caches so that names added by one test do not
// reach the next.
const std::string kSheetPng = std::string(DEADHOLM_TESTDATA_DIR) + "/rs-tiled/tilesheet.png";  // 448 x 192

class SceneLayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        eng::GLView* view = eng::GLView::create("test");
        view->setFrameSize(960, 640);
        // FIXED_WIDTH keeps the width of 1280 and derives the height from the frame: 1280 * 640 /
        // 960 = 853.33. The 720 given here is therefore not the visible height.
        view->setDesignResolutionSize(1280, 720, eng::ResolutionPolicy::FIXED_WIDTH);
        Director::getInstance()->setOpenGLView(view);
    }
    void TearDown() override {
        Director::reset();
        eng::SpriteFrameCache::destroyInstance();
        eng::TextureCache::destroyInstance();
    }
};

TEST_F(SceneLayersTest, ScenesAndLayersTakeTheVisibleSize) {
    const Size visible = Director::getInstance()->getVisibleSize();
    EXPECT_EQ(visible, Size(1280, 1280 * 640.0f / 960));
    EXPECT_EQ(eng::Scene::create()->getContentSize(), visible);
    EXPECT_EQ(eng::Layer::create()->getContentSize(), visible);
    // Without a width and height a colour layer falls back to the visible size, as plain layers
    // do.
    EXPECT_EQ(eng::LayerColor::create(eng::Color4B(0, 0, 0, 255))->getContentSize(), visible);
    EXPECT_EQ(eng::Scene::createWithSize(Size(10, 20))->getContentSize(), Size(10, 20));
}

TEST_F(SceneLayersTest, ColourLayerKeepsItsColourAndRefusesBadSizes) {
    eng::LayerColor* layer = eng::LayerColor::create(eng::Color4B(150, 150, 150, 255), 150, 360);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getColor4B(), eng::Color4B(150, 150, 150, 255));
    EXPECT_EQ(layer->getContentSize(), Size(150, 360));
    layer->setPosition(Vec2(5, 7));
    EXPECT_EQ(layer->getBoundingBox().origin, Vec2(5, 7));  // its lower-left corner is its position
    EXPECT_EQ(eng::LayerColor::create(eng::Color4B::BLACK, -1, 10), nullptr);
    // NAN compares false with everything, so a test such as "width < 0" alone would let it
    // through.
    EXPECT_EQ(eng::LayerColor::create(eng::Color4B::BLACK, NAN, 10), nullptr);
}

TEST_F(SceneLayersTest, SpriteFromAnImageFileOrNothingWhenMissing) {
    eng::Sprite* sprite = eng::Sprite::create(kSheetPng);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(448, 192));
    // Sprites are anchored at their centre, unlike the colour layer above, whose position is its
    // lower-left corner.
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 448);
    EXPECT_EQ(eng::Sprite::create("no_such_logo.png"), nullptr);
    EXPECT_EQ(eng::Sprite::create(""), nullptr);
}

TEST_F(SceneLayersTest, SpriteFramesGiveTheUntrimmedSizeAndMissingNamesChangeNothing) {
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(kSheetPng);
    ASSERT_NE(texture, nullptr);
    // A 30 x 20 cut-out of a picture that was 40 x 30 before trimming, with its centre moved by
    // (2, -1) from the centre of the original.
    eng::SpriteFrame* trimmed = eng::SpriteFrame::create(texture, kSheetPng, eng::Rect(0, 0, 30, 20), false,
                                                         Vec2(2, -1), Size(40, 30));
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(trimmed, "coin.png");
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(
        eng::SpriteFrame::create(texture, kSheetPng, eng::Rect(32, 0, 16, 16), true, Vec2::ZERO,
                                 Size(16, 16)),
        "bag_coin.png");

    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName("coin.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 30));
    // Half of the trimmed margin plus the frame's offset: (40 - 30) / 2 + 2 = 7 across and (30 -
    // 20) / 2 - 1 = 4 up.
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(5 + 2, 5 - 1));
    EXPECT_EQ(sprite->getSpriteFrame(), trimmed);

    EXPECT_TRUE(sprite->setSpriteFrame("bag_coin.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    // An unknown name returns false and leaves the sprite as it was, so the size checked next is
    // still that of bag_coin.png.
    EXPECT_FALSE(sprite->setSpriteFrame("sm_item0.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));

    sprite->setTexture(texture);  // the whole texture
    // A texture set directly replaces the frame, so the sprite no longer reports one.
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(448, 192));
    EXPECT_EQ(eng::Sprite::createWithSpriteFrameName("missing.png"), nullptr);
}

}  // namespace
