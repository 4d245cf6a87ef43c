// What the boot shows on screen: the logo on black, then the opening story.
#include "e2e/boot_fixture.h"
#include "engine/render/ScreenCapture.h"

namespace {

using boottest::BootFixture;

class BootPicture : public BootFixture {
protected:
    // Pixels of the rectangle that are not the given colour.
    static int pixelsOtherThan(const eng::Canvas& canvas, const eng::Rect& area, const eng::Color4B& colour) {
        int n = 0;
        for (int y = static_cast<int>(area.getMinY()); y < static_cast<int>(area.getMaxY()); ++y) {
            for (int x = static_cast<int>(area.getMinX()); x < static_cast<int>(area.getMaxX()); ++x) {
                if (canvas.getPixel(x, y) != colour) ++n;
            }
        }
        return n;
    }
};

TEST_F(BootPicture, TheLogoStandsAloneOnBlackThenTheStoryTakesTheScreen) {
    startUp();
    driver.step(10);
    LayerWelcome* welcome = runningChild<LayerWelcome>();
    ASSERT_NE(welcome, nullptr);
    ASSERT_EQ(welcome->getChildrenCount(), 1u);
    eng::Node* logo = welcome->getChildren().at(0);
    eng::Rect box = logo->getBoundingBox();
    eng::Vec2 origin = welcome->convertToWorldSpace(box.origin);
    eng::Rect onScreen(origin, box.size);

    eng::Canvas canvas(1280, 720);
    eng::utils::renderScreen(canvas, false);
    const eng::Color4B black(0, 0, 0, 255);
    EXPECT_GT(pixelsOtherThan(canvas, onScreen, black),
              static_cast<int>(box.size.width * box.size.height / 10));
    EXPECT_EQ(pixelsOtherThan(canvas, eng::Rect(0, 0, 1280, onScreen.getMinY()), black), 0);
    EXPECT_EQ(pixelsOtherThan(
                  canvas, eng::Rect(0, onScreen.getMaxY() + 1, 1280, 720 - onScreen.getMaxY() - 1), black),
              0);

    // A fresh install opens the story at once; its first picture no longer holds the logo.
    driver.step(36 + 61 + 60);
    ASSERT_NE(runningScene()->getChildByName("LayerStory"), nullptr);
    driver.step(30);
    eng::Canvas story(1280, 720);
    eng::utils::renderScreen(story, false);
    EXPECT_NE(story.getPixel(640, 10), black);
    EXPECT_NE(story.getPixel(static_cast<int>(onScreen.getMidX()), static_cast<int>(onScreen.getMidY())),
              canvas.getPixel(static_cast<int>(onScreen.getMidX()), static_cast<int>(onScreen.getMidY())));
}

}  // namespace
