// The GL view's sizes and policies, the director's view of them, context attributes and the delegate.
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"

namespace {

using eng::Director;
using eng::GLView;
using eng::ResolutionPolicy;
using eng::Size;
using eng::Vec2;

// Checks how a GL view turns a window frame and a design resolution into the visible size, and
// what the director, the context attributes and the application delegate report through their
// static accessors. The fixture resets the director and the attributes before each test, because
// both are shared state that would otherwise carry over. The view tests set a frame size, then a
// design resolution with its policy, and read the result back; one of them hands the view to the
// director and expects the same sizes there. Delegates become current just by being constructed,
// so their test works through nested scopes.
class GLViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        GLView::resetGLContextAttrs();
    }
    void TearDown() override { Director::reset(); }
};

TEST_F(GLViewTest, VisibleSizeUnderThePolicies) {
    // FIXED_WIDTH keeps the 1280 and derives the height from the frame's shape: 800x480 gives 1280
    // * 480 / 800 = 768. FIXED_HEIGHT keeps the 720 and derives the width: 2400x1080 gives 720 *
    // 2400 / 1080 = 1600.
    struct Case {
        float frameW, frameH;
        ResolutionPolicy policy;
        Size visible;
    } cases[] = {
        {1280, 720, ResolutionPolicy::FIXED_HEIGHT, {1280, 720}},
        {960, 640, ResolutionPolicy::FIXED_WIDTH, {1280, 1280 * 640.0f / 960}},
        {1280, 800, ResolutionPolicy::FIXED_WIDTH, {1280, 800}},
        {800, 480, ResolutionPolicy::FIXED_WIDTH, {1280, 768}},
        {1024, 768, ResolutionPolicy::FIXED_WIDTH, {1280, 960}},
        {2400, 1080, ResolutionPolicy::FIXED_HEIGHT, {720 * 2400.0f / 1080, 720}},
        {960, 640, ResolutionPolicy::FIXED_HEIGHT, {720 * 960.0f / 640, 720}},
    };
    for (const Case& c : cases) {
        GLView* view = GLView::create("Deadholm");
        view->setFrameSize(c.frameW, c.frameH);
        EXPECT_EQ(view->getVisibleSize(), Size(c.frameW, c.frameH)) << "before the design resolution";
        view->setDesignResolutionSize(1280, 720, c.policy);
        // Compared with a float tolerance because some results have no exact value, such as
        // 960x640 under FIXED_WIDTH with a height of 853.33.
        EXPECT_FLOAT_EQ(view->getVisibleSize().width, c.visible.width) << c.frameW << "x" << c.frameH;
        EXPECT_FLOAT_EQ(view->getVisibleSize().height, c.visible.height) << c.frameW << "x" << c.frameH;
        EXPECT_EQ(view->getVisibleOrigin(), Vec2::ZERO);
        EXPECT_EQ(view->getFrameSize(), Size(c.frameW, c.frameH));
    }
}

TEST_F(GLViewTest, FrameChangesReapplyThePolicyAndBadSizesAreRefused) {
    GLView* view = GLView::create("Deadholm");
    EXPECT_EQ(view->getFrameSize(), Size(GLView::DEFAULT_FRAME_WIDTH, GLView::DEFAULT_FRAME_HEIGHT));
    view->setDesignResolutionSize(1280, 720, ResolutionPolicy::FIXED_WIDTH);
    // Only the frame changes here, so the stored design width and policy must be applied again:
    // 1280 * 800 / 1280 = 800.
    view->setFrameSize(1280, 800);
    EXPECT_EQ(view->getVisibleSize(), Size(1280, 800));
    // Zero, NaN, a negative width and the UNKNOWN policy are each ignored as a whole. The last two
    // calls bring a policy other than the stored one, so a half-applied call would show in the
    // checks below.
    view->setFrameSize(0, 800);
    view->setFrameSize(1280, NAN);
    view->setDesignResolutionSize(-1, 720, ResolutionPolicy::FIXED_HEIGHT);
    view->setDesignResolutionSize(1280, 720, ResolutionPolicy::UNKNOWN);
    EXPECT_EQ(view->getFrameSize(), Size(1280, 800));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::FIXED_WIDTH);
    EXPECT_EQ(GLView::createWithRect("x", eng::Rect(0, 0, -5, 5)), nullptr);
}

TEST_F(GLViewTest, ScreenPointsTurnIntoDesignPointsWithTheOriginAtTheBottom) {
    GLView* view = GLView::create("Deadholm");
    view->setFrameSize(640, 360);
    view->setDesignResolutionSize(1280, 720, ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_EQ(view->screenToDesign(Vec2(0, 360)), Vec2(0, 0));
    // Screen y runs down and design y runs up. With a scale of 720 / 360 = 2, the top middle (320,
    // 0) becomes (320 * 2, (360 - 0) * 2) = (640, 720).
    EXPECT_EQ(view->screenToDesign(Vec2(320, 0)), Vec2(640, 720));
    EXPECT_EQ(view->designToScreen(Vec2(640, 720)), Vec2(320, 0));
}

TEST_F(GLViewTest, TheDirectorReportsTheViewsSizesAndNothingWithoutAView) {
    Director* director = Director::getInstance();
    EXPECT_EQ(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getVisibleSize(), Size::ZERO);
    EXPECT_EQ(director->getWinSize(), Size::ZERO);
    GLView* view = GLView::create("Deadholm");
    view->setFrameSize(1024, 768);
    director->setOpenGLView(view);
    EXPECT_EQ(director->getVisibleSize(), Size(1024, 768));
    // The design resolution is set after the view was handed over, so the director must ask the
    // view for its present size and not keep the one from the handover: 1280 * 768 / 1024 = 960.
    view->setDesignResolutionSize(1280, 720, ResolutionPolicy::FIXED_WIDTH);
    EXPECT_EQ(director->getVisibleSize(), Size(1280, 960));
    EXPECT_EQ(director->getWinSize(), Size(1280, 960));
    EXPECT_EQ(director->getVisibleOrigin(), Vec2::ZERO);
}

TEST_F(GLViewTest, ContextAttributesAreStoredAndReadBack) {
    eng::GLContextAttrs attrs;
    attrs.depthBits = 16;
    attrs.multisamplingCount = 4;
    GLView::setGLContextAttrs(attrs);
    EXPECT_EQ(GLView::getGLContextAttrs(), attrs);
    GLView::resetGLContextAttrs();
    EXPECT_EQ(GLView::getGLContextAttrs().depthBits, 24);
}

class Delegate : public eng::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST_F(GLViewTest, TheCurrentDelegateIsTheLatestThatLives) {
    EXPECT_EQ(eng::Application::getInstance(), nullptr);
    {
        Delegate first;
        EXPECT_EQ(eng::Application::getInstance(), &first);
        {
            Delegate second;
            EXPECT_EQ(eng::Application::getInstance(), &second);
        }
        // The end of the inner delegate makes the outer one current again, and the pointer is null
        // once neither lives.
        EXPECT_EQ(eng::Application::getInstance(), &first);
    }
    EXPECT_EQ(eng::Application::getInstance(), nullptr);
}

}  // namespace
