// Later boots: with a completed level, with the story already seen, after a data reset; the start-up itself.
#include <fstream>

#include "core/MyData.h"
#include "core/Sound.h"
#include "e2e/boot_fixture.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureArchive.h"
#include "screens/LayerMenu.h"
#include "screens/LayerStory.h"
#include "services/RkUtils.h"

namespace {

using boottest::BootFixture;

// A boot lasts 36 + 61 + 60 = 157 frames from start-up to the change of scene. The cases step
// through the first two stretches blindly and measure the third.
const int kLoadFrames = 36;
const int kWaitFrames = 61;
const int kDelayFrames = 60;

class BootLaterRuns : public BootFixture {};

// The boot has to take 60 frames over its last stretch, no more and no fewer, even when it ends in
// the menu and not the story.
TEST_F(BootLaterRuns, OneCompletedLevelOpensTheMainMenu) {
    earlierRun([] {
        SaveLoadData::saveTotalLevelComplete(1);
        SaveLoadData::saveDataNewGame(true);
        // This value differs from the "0,colt,1,shotgun" that seeding writes for slot 1, so a
        // second seeding during the boot would show in the check below.
        SaveLoadData::saveWeaponSelect(1, "0,shotgun");
    });
    startUp();
    driver.step(kLoadFrames + kWaitFrames);
    ASSERT_EQ(framesUntilSceneChange(120), kDelayFrames);
    EXPECT_NE(runningChild<LayerMenu>(), nullptr);
    EXPECT_EQ(runningScene()->getChildByName("LayerStory"), nullptr);
    // The defaults were seeded before and are left alone.
    EXPECT_EQ(SaveLoadData::loadWeaponSelected(1, ""), "0,shotgun");
    EXPECT_FALSE(SaveLoadData::loadBool("con_me_no_chu_1", false));
}

// No level is saved here, so the shown flag alone turns the boot from the story to the menu.
TEST_F(BootLaterRuns, SeenStoryOpensTheMainMenu) {
    earlierRun([] { SaveLoadData::saveBool("con_me_no_chu_0", true); });
    startUp();
    driver.step(kLoadFrames + kWaitFrames);
    ASSERT_EQ(framesUntilSceneChange(120), kDelayFrames);
    EXPECT_NE(runningChild<LayerMenu>(), nullptr);
}

// The story opens only with nothing completed, an entry for the map version of level 0 that names a file,
// and that version's shown flag still false; the flag is stored only then.
TEST_F(BootLaterRuns, NextScreenFollowsLevelsStoryEntryAndShownFlag) {
    // One row is one complete boot. The null fields leave the matching entry unsaved, so the game
    // falls back on its own default.
    struct Case {
        const char* what;
        int levels;
        const char* version0;  // saved map version of level 0, or null
        const char* story;
        const char* shownBefore;  // flag stored true by the earlier run, or null
        bool storyOpens;
        const char* flag;  // the flag to look at afterwards
    };
    const char* both = R"([{"level_version":"0","csb":"cos/story/story_0.csb"},
                           {"level_version":"0_0","csb":"cos/story/story_0_0.csb"},
                           {"level_version":"1","csb":"cos/story/story_0.csb"}])";
    // In "second part" the map version is "0_0". The flag of version "0" is already true but does
    // not count, because the flag of "0_0" is still false: the story opens and con_me_no_chu_0_0
    // becomes true.
    const Case cases[] = {
        {"fresh start", 0, nullptr, both, nullptr, true, "con_me_no_chu_0"},
        {"story seen", 0, nullptr, both, "con_me_no_chu_0", false, "con_me_no_chu_0"},
        {"second part", 0, "0_0", both, "con_me_no_chu_0", true, "con_me_no_chu_0_0"},
        {"no entry", 0, nullptr, R"([{"level_version":"0_0","csb":"cos/story/story_0_0.csb"}])", nullptr,
         false, "con_me_no_chu_0"},
        {"empty file name", 0, nullptr, R"([{"level_version":"0","csb":""}])", nullptr, false,
         "con_me_no_chu_0"},
        {"a level done", 1, nullptr, both, nullptr, false, "con_me_no_chu_1"},
    };
    // The copy is made once, before the loop: std::filesystem::copy without an overwrite option
    // fails on files that already exist.
    const std::string pack = copyOfPack();
    for (const Case& c : cases) {
        newProcess();
        // The save of the row before must go before earlierRun writes this row's. Otherwise "no
        // entry", which expects con_me_no_chu_0 to be false, would find it true from the rows
        // above.
        std::filesystem::remove(writable + "com_ra_vav.xml");
        // Opening the stream truncates the last row's table, and the temporary closes at the end
        // of this statement, so the file is complete before the boot reads it.
        std::ofstream(pack + "res/story.json") << c.story;
        eng::FileUtils::getInstance()->setResourceRoot(pack);
        earlierRun([&] {
            if (c.levels) SaveLoadData::saveTotalLevelComplete(c.levels);
            if (c.version0) SaveLoadData::saveMapVersion(0, c.version0);
            if (c.shownBefore) SaveLoadData::saveBool(c.shownBefore, true);
        });
        startUp();
        driver.step(kLoadFrames + kWaitFrames);
        ASSERT_EQ(framesUntilSceneChange(120), kDelayFrames) << c.what;
        EXPECT_EQ(runningScene()->getChildByName("LayerStory") != nullptr, c.storyOpens) << c.what;
        EXPECT_EQ(runningChild<LayerMenu>() != nullptr, !c.storyOpens) << c.what;
        // A flag may be true without the story opening if the earlier run stored that same flag,
        // as in "story seen". In "second part" the stored flag is a different one, so only the
        // opened story can make the result true. The std::string makes this a comparison of text
        // and not of pointers.
        bool flagBefore = c.shownBefore && std::string(c.shownBefore) == c.flag;
        EXPECT_EQ(SaveLoadData::loadBool(c.flag, false), c.storyOpens || flagBefore) << c.what;
    }
}

// A data reset wipes the store and runs a new boot screen in a new scene: it loads nothing again, seeds
// the defaults again and starts the change in its first frame.
TEST_F(BootLaterRuns, BootAfterADataResetSeedsAgainAndMovesOnAtOnce) {
    startUp();
    driver.step(kLoadFrames + kWaitFrames);
    ASSERT_EQ(framesUntilSceneChange(120), kDelayFrames);
    ASSERT_NE(runningScene()->getChildByName("LayerStory"), nullptr);
    // Kept to show later that the table was neither emptied nor filled a second time.
    size_t weapons = MyData::getInstance()->weaponDefaults.size();

    SaveLoadData::resetAllSource();
    EXPECT_EQ(SaveLoadData::loadWeaponSelected(1, "none"), "none");
    // Nothing may be read again: not the save file, not a table, not a resource.
    SaveXml::getInstance()->setStringForKey("pg_coin", RkUtils::getInstance()->compress("999"));
    // An emptied table stays empty only if the second boot does not load the tables again.
    MyData::getInstance()->gift.clear();
    std::string empty = writable + "empty/";
    std::filesystem::create_directories(empty);
    // With the root on an empty folder, a resource read during the second boot would find nothing.
    eng::FileUtils::getInstance()->setResourceRoot(empty);
    eng::Scene* scene = eng::Scene::create();
    LayerWelcome* again = LayerWelcome::create();
    ASSERT_NE(again, nullptr);
    scene->addChild(again);
    eng::Director::getInstance()->replaceScene(scene);
    driver.step();  // the new scene goes on stage
    ASSERT_EQ(runningScene(), scene);
    // The screen is on stage but has not been updated yet, so neither the seeding nor the delay
    // has begun.
    EXPECT_EQ(again->getNumberOfRunningActions(), 0u);

    driver.step();  // its first update
    EXPECT_EQ(SaveLoadData::loadWeaponSelected(1, ""), "0,colt,1,shotgun");
    EXPECT_EQ(SaveLoadData::loadWeaponSelected(2, ""), "0,katana");
    // The single action is the wait before the change of scene.
    EXPECT_EQ(again->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(MyData::getInstance()->weaponDefaults.size(), weapons);
    EXPECT_TRUE(MyData::getInstance()->gift.empty());
    // The store holds 999 under pg_coin, written past SaveLoadData. A total of 0 shows that the
    // boot did not load it.
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 0);
    EXPECT_EQ(loadType, 2);

    // The 60 frames count from the first update, without the 36 + 61 frames that came before them
    // in the first boot.
    ASSERT_EQ(framesUntilSceneChange(120), kDelayFrames);
    // The wiped store has no story flag: the fresh start's story opens again.
    EXPECT_NE(runningScene()->getChildByName("LayerStory"), nullptr);
}

TEST_F(BootLaterRuns, ResolutionPolicyAndSearchPathsFollowTheScreen) {
    struct Case {
        float width, height;
        eng::ResolutionPolicy policy;
        const char* designFolder;
        eng::Size visible;
    };
    // The width to height ratio decides. 2160 / 1080 = 2 is above 1.78, so the height stays 720
    // and the width becomes 720 * 2 = 1440. 1024 / 768 = 1.33 is below it, so the width stays 1280
    // and the height becomes 1280 * 768 / 1024 = 960. Of these screens only that one takes
    // "cos_ipad"; 960 / 640 = 1.5 still takes "cos".
    const Case cases[] = {
        {1280, 720, eng::ResolutionPolicy::FIXED_WIDTH, "cos", {1280, 720}},
        {2160, 1080, eng::ResolutionPolicy::FIXED_HEIGHT, "cos", {1440, 720}},
        {1024, 768, eng::ResolutionPolicy::FIXED_WIDTH, "cos_ipad", {1280, 960}},
        {1280, 800, eng::ResolutionPolicy::FIXED_WIDTH, "cos", {1280, 800}},
        {960, 640, eng::ResolutionPolicy::FIXED_WIDTH, "cos", {1280, 853.333f}},
        // 1780 / 1000 in single precision lies just below the double 1.78.
        {1780, 1000, eng::ResolutionPolicy::FIXED_WIDTH, "cos", {1280, 719.101f}},
        {1780.0002f, 1000, eng::ResolutionPolicy::FIXED_HEIGHT, "cos", {1281.6f, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sizeName(c.width, c.height));
        newProcess();
        startUp(c.width, c.height);
        eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
        EXPECT_EQ(view->getFrameSize(), eng::Size(c.width, c.height));
        EXPECT_EQ(view->getResolutionPolicy(), c.policy);
        // The vectors compare in order, so "res" must be searched before the design folder.
        EXPECT_EQ(eng::FileUtils::getInstance()->getSearchPaths(),
                  (std::vector<std::string>{"res", c.designFolder}));
        // The tolerance covers expected sizes that are rounded to three decimals, such as 853.333.
        EXPECT_NEAR(view->getVisibleSize().width, c.visible.width, 0.01);
        EXPECT_NEAR(view->getVisibleSize().height, c.visible.height, 0.01);
    }
}

TEST_F(BootLaterRuns, StartUpMakesTheViewLoadsTheSheetsAndSetsTheContext) {
    // The context attributes and archive settings are static and outlive a test, so they are
    // cleared first; what is checked below then comes from this start-up.
    eng::GLView::resetGLContextAttrs();
    eng::TextureArchive::reset();
    // Must be set before startUp, which hands it to the archive. The four parts differ, so a
    // swapped pair would show, and the last is the largest 32-bit value, so a narrowed one would
    // too.
    AppDelegate::textureArchiveKey() = {1, 2, 3, 0xFFFFFFFFu};
    startUp();
    EXPECT_TRUE(eng::TextureArchive::compressedTexturesPremultiplied());
    EXPECT_TRUE(eng::TextureArchive::keyComplete());
    EXPECT_EQ(eng::TextureArchive::key(), (std::array<uint32_t, 4>{1, 2, 3, 0xFFFFFFFFu}));
    eng::Director* director = eng::Director::getInstance();
    ASSERT_NE(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getOpenGLView()->getViewName(), "Deadholm");
    EXPECT_EQ(director->getOpenGLView()->getFrameSize(), eng::Size(1280, 720));
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    eng::GLContextAttrs attrs = eng::GLView::getGLContextAttrs();
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_EQ(attrs.multisamplingCount, 0);
    EXPECT_EQ(attrs.alphaBits, 8);
    auto* frames = eng::SpriteFrameCache::getInstance();
    for (const char* sheet : {"res/shop_icon.plist", "res/game_obj_icon.plist", "res/eff_blood.plist"}) {
        EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(sheet)) << sheet;
    }
    EXPECT_NE(frames->getSpriteFrameByName("coin.png"), nullptr);
    EXPECT_NE(frames->getSpriteFrameByName("eff_blood.png"), nullptr);
    // The logo sits at the centre of the visible area.
    LayerWelcome* welcome = runningChild<LayerWelcome>();
    ASSERT_NE(welcome, nullptr);
    // Also guards the at(0) below.
    ASSERT_EQ(welcome->getChildrenCount(), 1u);
    EXPECT_EQ(welcome->getChildren().at(0)->getPosition(), eng::Vec2(640, 360));
}

TEST_F(BootLaterRuns, BackgroundStopsTheFrameLoopAndSavesNothing) {
    startUp();
    driver.step(kLoadFrames + kWaitFrames + kDelayFrames);
    // Leaves an unsaved change behind. It must still be unsaved at the end, which shows that
    // neither going to the background nor coming back wrote the save.
    SaveLoadData::saveTotalCoin(99);
    Sound* sound = Sound::getInstance();
    bool soundOn = sound->isSoundOn();
    eng::SimpleAudioEngine::getInstance();
    unsigned long long frames = eng::Director::getInstance()->getTotalFrames();

    app->applicationDidEnterBackground();
    driver.step(10);
    // Steps taken in the background add nothing to the frame count.
    EXPECT_EQ(eng::Director::getInstance()->getTotalFrames(), frames);
    // back() needs a non-empty list, so this check stops the test first.
    ASSERT_FALSE(eng::SimpleAudioEngine::getInstance()->getCalls().empty());
    EXPECT_EQ(eng::SimpleAudioEngine::getInstance()->getCalls().back().op, "pauseBackgroundMusic");

    app->applicationWillEnterForeground();
    driver.step();
    // Exactly one more frame: the ten skipped steps are not made up for.
    EXPECT_EQ(eng::Director::getInstance()->getTotalFrames(), frames + 1);
    EXPECT_EQ(eng::SimpleAudioEngine::getInstance()->getCalls().back().op, "resumeBackgroundMusic");
    EXPECT_TRUE(SaveLoadData::isUnsaved("pg_coin"));
    EXPECT_EQ(sound->isSoundOn(), soundOn);
}

TEST_F(BootLaterRuns, NativeEntryLogsAndReplacesItsDelegate) {
    // Drops earlier lines, so the count below covers just the two calls of appNativeInit.
    eng::LogRecord::clear();
    appNativeInit();
    AppDelegate* first = appNativeDelegate();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(eng::Application::getInstance(), first);
    appNativeInit();
    // Compares with the current delegate and not with first, which the second call has replaced.
    EXPECT_EQ(eng::Application::getInstance(), appNativeDelegate());
    int mainLines = 0;
    // The comparison adds 1 for a line tagged "main" and 0 for another, which gives one line per
    // call.
    for (const auto& line : eng::LogRecord::lines()) mainLines += line.tag == "main";
    EXPECT_EQ(mainLines, 2);
}

}  // namespace
