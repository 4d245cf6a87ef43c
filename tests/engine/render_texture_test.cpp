// Render-to-texture and screen capture: PNGs written and read back, the completion frame, file names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Scheduler.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/sprites/Image.h"

using namespace eng;

namespace {

// Draws small scenes into render textures and pictures of the screen, then checks single pixels in
// memory or in PNG files read back through Image. Each test starts from a reset Director and a
// writable folder of its own process. Callbacks of saves and captures wait for a main loop step,
// which frame() runs, so tests look at the results before and after it. Canvas pixels count y from
// the bottom, while pixel() counts from the top.
class RenderTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        folder = ::testing::TempDir() + "render_texture_" + std::to_string(getpid()) + "/";
        FileUtils::getInstance()->setWritablePath(folder);
    }
    void TearDown() override {
        Director::reset();
        // Tests add a name here before they save, so the picture is removed even when a later
        // assertion ends the test early.
        for (const std::string& name : written) std::remove((folder + name).c_str());
    }
    static void frame() { Director::getInstance()->mainLoop(1.0f / 60); }
    // Straight RGBA of a pixel, y counted from the top as in the file.
    static Color4B pixel(const Image& image, int x, int yFromTop) {
        // Rows follow each other without padding, four bytes a pixel: (25, 612) in a picture 1200
        // wide starts at (612 * 1200 + 25) * 4 = 2937700.
        const uint8_t* p = &image.getData()[(static_cast<std::size_t>(yFromTop) * image.getWidth() + x) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    }
    std::string folder;
    std::vector<std::string> written;
};

TEST_F(RenderTextureTest, SharePictureIsWrittenAsAPngAndReadsBack) {
    RenderTexture* texture = RenderTexture::create(1200, 628);
    ASSERT_NE(texture, nullptr);
    Node* share = Node::create();
    LayerColor* band = LayerColor::create(Color4B(255, 0, 0, 255), 100, 50);
    band->setPosition(20, 10);
    share->addChild(band);
    texture->begin();
    share->setPosition(0, 0);
    texture->visit(share);
    texture->end();
    written.push_back("fb_zombie_image.png");
    ASSERT_TRUE(texture->saveToFile("fb_zombie_image.png", RenderTexture::Format::PNG, true));

    Image image;
    ASSERT_TRUE(image.initWithImageFile(folder + "fb_zombie_image.png")) << image.getLastError();
    EXPECT_EQ(image.getWidth(), 1200);
    EXPECT_EQ(image.getHeight(), 628);
    // The band covers x 20 to 119 and y 10 to 59 from the bottom. Row 627 is the lowest in the
    // file, so 627 - 15 is y 15, inside it. The next two checks lie just outside: x 19 is one
    // column to the left, y 60 one row above.
    EXPECT_EQ(pixel(image, 25, 627 - 15), Color4B(255, 0, 0, 255));  // near the lower-left corner
    EXPECT_EQ(pixel(image, 19, 627 - 15), Color4B::TRANSPARENT);
    EXPECT_EQ(pixel(image, 25, 627 - 60), Color4B::TRANSPARENT);
    EXPECT_TRUE(image.hasAlpha());

    Image* copy = texture->newImage();
    ASSERT_NE(copy, nullptr);
    // Equal bytes mean that newImage() has to give the same row order as the file, top row first.
    EXPECT_EQ(copy->getData(), image.getData());
}

TEST_F(RenderTextureTest, CompletionArrivesAtTheNextFrameAndKeepsTheTextureAlive) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    unsigned long long savedIn = 0, calledIn = 0;
    std::string calledWith;
    written.push_back("later.png");
    scene->scheduleOnce(
        [&](float) {
            savedIn = Director::getInstance()->getTotalFrames();
            RenderTexture* texture =
                RenderTexture::create(8, 8);  // only the pending callback holds it after this frame
            texture->clear(0, 0, 1, 1);
            // The callback runs after the scheduled lambda has returned. It writes to locals of
            // the test by reference, which still exist because the test itself runs that frame.
            texture->saveToFile("later.png", RenderTexture::Format::PNG, true,
                                [&](RenderTexture* t, const std::string& path) {
                                    calledIn = Director::getInstance()->getTotalFrames();
                                    calledWith = path;
                                    EXPECT_EQ(t->getCanvas().getPixel(0, 0), Color4B(0, 0, 255, 255));
                                });
            EXPECT_EQ(calledIn, 0u);
        },
        0, "save");
    // Stops at the frame that saved, since one more would deliver the callback and break the check
    // that it has not come yet.
    for (int i = 0; i < 3 && savedIn == 0; ++i) frame();
    ASSERT_NE(savedIn, 0u);
    EXPECT_EQ(calledIn, 0u);  // not in the frame that saved
    frame();
    EXPECT_EQ(calledIn, savedIn + 1);
    EXPECT_EQ(calledWith, folder + "later.png");
}

TEST_F(RenderTextureTest, RefusesNamesOutsideTheWritableFolderAndOtherFormats) {
    RenderTexture* texture = RenderTexture::create(4, 4);
    struct Case {
        std::string name;
        RenderTexture::Format format;
    } cases[] = {
        {"", RenderTexture::Format::PNG},
        {"../escape.png", RenderTexture::Format::PNG},
        {"sub/dir.png", RenderTexture::Format::PNG},
        {"back\\slash.png", RenderTexture::Format::PNG},
        {"/abs.png", RenderTexture::Format::PNG},
        {"new\nline.png", RenderTexture::Format::PNG},
        {"picture.jpg", RenderTexture::Format::PNG},
        {"picture.png", RenderTexture::Format::JPG},
    };
    bool called = false;
    for (const Case& c : cases) {
        EXPECT_FALSE(texture->saveToFile(c.name, c.format, true, [&](RenderTexture*, const std::string&) {
            called = true;
        })) << c.name;
    }
    // Completions arrive a frame after the save, so without this step a callback queued by a
    // refused save would go unnoticed.
    frame();
    EXPECT_FALSE(called);
    EXPECT_TRUE(RenderTexture::isPlainFileName("fb_zombie_image.png"));
}

TEST_F(RenderTextureTest, SizesAreBoundedAndVisitNeedsBegin) {
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
    EXPECT_EQ(RenderTexture::create(Canvas::kMaxSide + 1, 10), nullptr);
    RenderTexture* texture = RenderTexture::create(10, 10);
    LayerColor* fill = LayerColor::create(Color4B(0, 255, 0, 255), 10, 10);
    // Outside begin() and end() a visit draws nothing, while render() below needs no begin() of
    // its own.
    texture->visit(fill);
    EXPECT_EQ(texture->getCanvas().getPixel(5, 5), Color4B::TRANSPARENT);
    texture->render(fill);
    EXPECT_EQ(texture->getCanvas().getPixel(5, 5), Color4B(0, 255, 0, 255));
    texture->beginWithClear(0, 0, 0, 0);
    texture->end();
    EXPECT_EQ(texture->getCanvas().getPixel(5, 5), Color4B::TRANSPARENT);
}

TEST_F(RenderTextureTest, ScreenCaptureWritesTheRunningSceneAtTheDesignSize) {
    GLView* view = GLView::create("Deadholm");
    view->setFrameSize(1280, 720);
    view->setDesignResolutionSize(1280, 720, ResolutionPolicy::FIXED_HEIGHT);
    Director::getInstance()->setOpenGLView(view);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 640, 720));
    Director::getInstance()->runWithScene(scene);
    EXPECT_EQ(utils::getScreenPictureSize(), Size(1280, 720));

    std::vector<std::pair<bool, std::string>> results;
    auto record = [&](bool ok, const std::string& path) { results.emplace_back(ok, path); };
    written.push_back("screen.png");
    // Both requests wait for the same frame and are answered in the order they were made. A
    // refused name is reported through the callback with false, not by leaving the callback out.
    utils::captureScreen(record, "screen.png");
    utils::captureScreen(record, "../screen.png");
    EXPECT_TRUE(results.empty());
    frame();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0], std::make_pair(true, folder + "screen.png"));
    EXPECT_FALSE(results[1].first);

    Image image;
    ASSERT_TRUE(image.initWithImageFile(folder + "screen.png"));
    EXPECT_EQ(image.getWidth(), 1280);
    EXPECT_EQ(image.getHeight(), 720);
    EXPECT_EQ(pixel(image, 100, 100), Color4B(0, 0, 255, 255));
    EXPECT_EQ(pixel(image, 1000, 100), Color4B(0, 0, 0, 255));  // the screen is black where nothing draws
}

// A node that should show a picture but has none: pictures of the screen and render textures draw nothing
// for it unless the placeholder outlines are asked for.
TEST_F(RenderTextureTest, PlaceholderOutlinesOnlyWhenSwitchedOn) {
    Scene* scene = Scene::create();
    Node* hitBox = Node::create();
    hitBox->setName("size");
    hitBox->setPosition(100, 100);
    hitBox->setContentSize(Size(60, 130));
    scene->addChild(hitBox);
    Director::getInstance()->runWithScene(scene);
    const Color4B outline = Renderer::kPlaceholderColor;
    auto cornerOf = [](Image* image) { return pixel(*image, 100, 719 - 100); };

    ASSERT_FALSE(utils::arePlaceholdersShown());
    EXPECT_EQ(cornerOf(utils::captureScreenImage()), Color4B::BLACK);
    // The argument overrides the shared switch for one picture: true draws outlines while it is
    // off, and false further down hides them while it is on.
    EXPECT_EQ(cornerOf(utils::captureScreenImage(true)), outline);
    RenderTexture* texture = RenderTexture::create(200, 200);
    texture->render(hitBox);
    EXPECT_EQ(texture->getCanvas().getPixel(100, 100), Color4B::TRANSPARENT);
    // A render texture has its own setting; the shared switch is still off here.
    texture->setPlaceholdersEnabled(true);
    texture->render(hitBox);
    EXPECT_EQ(texture->getCanvas().getPixel(100, 100), outline);

    utils::setPlaceholdersShown(true);
    EXPECT_EQ(cornerOf(utils::captureScreenImage()), outline);
    EXPECT_EQ(cornerOf(utils::captureScreenImage(false)), Color4B::BLACK);
    // Switched back so that tests run after this one find it off, as the assertion above expects.
    utils::setPlaceholdersShown(false);
}

TEST_F(RenderTextureTest, ScreenDuringAFadeShowsTheOutgoingSceneUnderTheFadeColour) {
    Scene* first = Scene::create();
    first->addChild(LayerColor::create(Color4B(255, 255, 255, 255), 1280, 720));
    Director::getInstance()->runWithScene(first);
    Scene* second = Scene::create();
    Director::getInstance()->replaceScene(TransitionFade::create(0.4f, second));
    // Seven frames are about 0.117 s, short of the 0.2 s at which a fade of 0.4 s reaches its
    // middle and changes scenes.
    for (int i = 0; i < 7; ++i) frame();  // a little into the first half
    TransitionFade* fade = Director::getInstance()->getActiveTransition();
    ASSERT_NE(fade, nullptr);
    ASSERT_FALSE(fade->showsInScene());
    Canvas canvas(1280, 720);
    utils::renderScreen(canvas);
    const int alpha = fade->fadeAlpha();
    ASSERT_GT(alpha, 0);
    // Black at this alpha over white leaves 255 - alpha in each channel, so an alpha of 100 gives
    // 155. The tolerance of 1 allows for rounding in the blend.
    EXPECT_NEAR(canvas.getPixel(10, 10).r, 255 - alpha, 1);
}

}  // namespace
