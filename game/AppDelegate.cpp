// The application delegate and the native entry that creates it.
#include "game/AppDelegate.h"

#include <memory>

#include "core/Kit.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureArchive.h"
#include "screens/LayerWelcome.h"

namespace {

// The process's delegate, destroyed at exit.
std::unique_ptr<AppDelegate>& appDelegate() {
    // Built on the first call, so the native entry functions below can use it whatever the order
    // of static initialisation.
    static std::unique_ptr<AppDelegate> owner;
    return owner;
}

const eng::Size designResolutionSize(1280, 720);
const double kFixedHeightFromRatio = 1.78;
const char* const kSharedSheets[] = {"res/shop_icon.plist", "res/game_obj_icon.plist", "res/eff_blood.plist"};

void prepareView(eng::Director* director) {
    // A view that is already installed is kept as it is, including its frame size; only a view
    // created here gets the 1280 x 720 frame.
    if (director->getOpenGLView()) return;
    eng::GLView* view = eng::GLView::create("Deadholm");
    director->setOpenGLView(view);
    view->setFrameSize(designResolutionSize.width, designResolutionSize.height);
}

// The float quotient is compared in double precision: a frame of exactly 1.78 (1.7799999 as a float) is
// still fixed width.
void setDesignResolution(eng::GLView* view) {
    eng::Size frame = view->getFrameSize();
    float ratio = frame.width / frame.height;
    // A 1280 x 720 frame gives about 1.7778, below 1.78, so fixed width; 2340 x 1080 gives about
    // 2.1667, so fixed height.
    auto policy = static_cast<double>(ratio) < kFixedHeightFromRatio ? eng::ResolutionPolicy::FIXED_WIDTH
                                                                     : eng::ResolutionPolicy::FIXED_HEIGHT;
    view->setDesignResolutionSize(designResolutionSize.width, designResolutionSize.height, policy);
}

}  // namespace

std::array<uint32_t, 4>& AppDelegate::textureArchiveKey() {
    // One array for the whole process, returned by reference so that a caller can overwrite it.
    // Launch reads it once, so another key must be stored before applicationDidFinishLaunching
    // runs.
    static std::array<uint32_t, 4> key{DEADHOLM_TEXTURE_KEY_0, DEADHOLM_TEXTURE_KEY_1, DEADHOLM_TEXTURE_KEY_2,
                                       DEADHOLM_TEXTURE_KEY_3};
    return key;
}

void AppDelegate::initGLContextAttrs() {
    eng::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    eng::GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    // Must come first: setDesignResolution below dereferences the director's view without a null
    // check.
    prepareView(director);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    eng::TextureArchive::setCompressedTexturesPremultiplied(true);
    // The key parts, like the premultiplied setting, are handed over before the sheets and the
    // boot screen load anything.
    for (int part = 0; part < 4; ++part) {
        eng::TextureArchive::setKeyPart(part, textureArchiveKey()[static_cast<std::size_t>(part)]);
    }
    // The match with 1.333f is exact: a raw 1024 / 768 quotient (1.3333334) would select "cos", so
    // the choice relies on Kit::getRatio returning that very constant.
    eng::FileUtils::getInstance()->setSearchPaths({"res", Kit::getRatio() == 1.333f ? "cos_ipad" : "cos"});
    setDesignResolution(director->getOpenGLView());
    for (const char* sheet : kSharedSheets)
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    // Created after the search paths, design resolution and shared sheets are set, so the boot
    // screen can rely on them while it builds itself.
    LayerWelcome* boot = LayerWelcome::create();
    if (!boot) {
        // An empty first scene would leave a black screen that never moves on.
        eng::log("start-up: the boot screen could not be created");
        return false;
    }
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(boot);
    director->runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
    eng::SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
    eng::SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
}

void appNativeInit() {
    eng::systemLog("main", "native entry: creating the application delegate");
    // The new delegate is constructed before reset destroys the previous one, so on a second call
    // both exist for a moment.
    appDelegate().reset(new AppDelegate());
}

AppDelegate* appNativeDelegate() {
    // The pointer stays owned here; it dangles after appNativeForget or another appNativeInit, so
    // callers should fetch it again.
    return appDelegate().get();
}

void appNativeForget() {
    // Does nothing when no delegate exists.
    appDelegate().reset();
}
