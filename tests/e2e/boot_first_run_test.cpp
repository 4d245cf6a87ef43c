// A headless first boot from an empty writable folder, frame by frame, up to the story of a fresh start.
#include <fstream>

#include "core/Factory.h"
#include "core/MyData.h"
#include "e2e/boot_fixture.h"
#include "engine/scene/TransitionFade.h"
#include "screens/LayerMenu.h"
#include "screens/LayerStory.h"
#include "services/RkUtils.h"

namespace {

using boottest::BootFixture;

const int kTablesFrame = 1;
const int kFirstDesignerFrame = 2;
const int kMapsFrame = 36;
// dt of 1/60 summed in single precision first exceeds 1 s on the 61st frame.
const int kWaitFrames = 61;

class BootFirstRun : public BootFixture {};

TEST_F(BootFirstRun, LoadsOneStepPerFrameAndOpensTheStory) {
    startUp();
    LayerWelcome* welcome = runningChild<LayerWelcome>();
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->getColor4B(), eng::Color4B(0, 0, 0, 255));
    EXPECT_EQ(loadType, 0);
    EXPECT_EQ(host::SimulatedHost::countMessages("logEvent"), 1u);
    EXPECT_EQ(host::SimulatedHost::lastParams("logEvent").asValueMap().at("eventName").asString(),
              "LAYER_WELCOME");
    // The save file exists only once the store is loaded.
    EXPECT_FALSE(std::filesystem::exists(writable + "com_ra_vav.xml"));

    MyData* data = MyData::getInstance();
    Factory* factory = Factory::getInstance();
    const auto& files = LayerWelcome::bootDesignerFiles();
    ASSERT_EQ(files.size(), 34u);

    driver.step();  // frame 1: saved progress and the thirteen tables
    EXPECT_EQ(loadType, 1);
    EXPECT_TRUE(std::filesystem::exists(writable + "com_ra_vav.xml"));
    EXPECT_EQ(data->weaponDefaults.size(), 8u);
    EXPECT_FALSE(data->story.empty());
    EXPECT_FALSE(data->textDefine.empty());
    EXPECT_TRUE(data->characterUpgrades.empty());
    EXPECT_FALSE(SaveLoadData::isSaveDataNewGame(false));
    EXPECT_FALSE(factory->isDataCSBLoaded(files[0]));
    (void)kTablesFrame;

    driver.step();  // frame 2: first-run defaults and the first designer file
    EXPECT_TRUE(SaveLoadData::isSaveDataNewGame(false));
    EXPECT_EQ(SaveLoadData::loadWeaponSelected(1, ""), "0,colt,1,shotgun");
    EXPECT_EQ(SaveLoadData::loadWeaponSelected(2, ""), "0,katana");
    for (const char* owned : {"colt", "katana", "shotgun"}) {
        EXPECT_TRUE(SaveLoadData::isBuyWeapon(owned, false)) << owned;
        EXPECT_TRUE(SaveLoadData::canBuyWeapon(owned, false)) << owned;
    }
    EXPECT_FALSE(SaveLoadData::isBuyWeapon("ak", false));
    // Seeded in memory only: the main menu's save writes them.
    EXPECT_TRUE(SaveXml::LoadAll().empty());
    EXPECT_TRUE(factory->isDataCSBLoaded("hud.csb"));

    for (size_t i = 1; i < files.size(); ++i) {  // frames 3 to 35: one designer file each
        EXPECT_FALSE(factory->isDataCSBLoaded(files[i])) << files[i];
        driver.step();
        EXPECT_TRUE(factory->isDataCSBLoaded(files[i])) << files[i];
        EXPECT_EQ(loadType, kFirstDesignerFrame + 1 + static_cast<int>(i)) << files[i];
    }
    EXPECT_FALSE(LayerWelcome::hasLoadedBootData());
    EXPECT_FALSE(factory->isTmxLoaded("maps/map1.tmx"));

    driver.step();  // frame 36: the level maps, up to the first missing one
    EXPECT_EQ(driver.getFramesStepped(), kMapsFrame);
    EXPECT_TRUE(LayerWelcome::hasLoadedBootData());
    EXPECT_EQ(loadType, LayerWelcome::kLastStep);
    int level = 1;
    for (; eng::FileUtils::getInstance()->isFileExist("maps/map" + std::to_string(level) + ".tmx"); ++level) {
        EXPECT_TRUE(factory->isTmxLoaded("maps/map" + std::to_string(level) + ".tmx")) << level;
    }
    EXPECT_GE(level, 4) << "the pack has at least three levels";
    EXPECT_FALSE(factory->isTmxLoaded("maps/map" + std::to_string(level) + ".tmx"));
    EXPECT_FALSE(factory->isTmxLoaded("maps/map3_1.tmx"));
    // The first missing map ends the list quietly; the count is told.
    EXPECT_TRUE(eng::LogRecord::contains("boot: " + std::to_string(level - 1) + " level maps cached"));
    EXPECT_FALSE(eng::LogRecord::contains("map" + std::to_string(level) + ".tmx"));

    driver.step(kWaitFrames - 1);  // the wait: not yet above one second
    EXPECT_EQ(welcome->getNumberOfRunningActions(), 0u);
    driver.step();
    EXPECT_GT(LayerWelcome::getWelcomeWaitTime(), 1.0f);
    EXPECT_EQ(welcome->getNumberOfRunningActions(), 1u);  // the 1 s delay before the change

    int delayFrames = framesUntilSceneChange(120);
    EXPECT_EQ(delayFrames, 60);
    EXPECT_EQ(driver.getFramesStepped(), kMapsFrame + kWaitFrames + 60);

    // Version "0" has a story and nothing is complete: the story opens at once and its flag is stored.
    eng::Node* story = runningScene()->getChildByName("LayerStory");
    ASSERT_NE(story, nullptr);
    EXPECT_NE(dynamic_cast<LayerStory*>(story), nullptr);
    EXPECT_TRUE(SaveLoadData::loadBool("con_me_no_chu_0", false));
    EXPECT_EQ(SaveLoadData::loadMapVersion(0, "0"), "0_0");
    EXPECT_EQ(eng::Director::getInstance()->getActiveTransition(), nullptr);
    // The ads service was told about its networks; a ready video is not loaded again.
    EXPECT_EQ(host::SimulatedHost::countMessages("setUpAdsNetworkId"), 1u);
    EXPECT_EQ(host::SimulatedHost::countMessages("loadAdmobReward"), 0u);
}

TEST_F(BootFirstRun, AskedForARewardedVideoWhenNoneIsReady) {
    host::SimulatedHost::answers().rewardAdReady = false;
    startUp();
    driver.step(kMapsFrame + kWaitFrames);
    ASSERT_GT(framesUntilSceneChange(120), 0);
    // The readiness query loads one itself and the boot asks once more.
    EXPECT_EQ(host::SimulatedHost::countMessages("loadAdmobReward"), 2u);
}

TEST_F(BootFirstRun, WithoutAStoryEntryTheMainMenuOpensAndSavesTheDefaults) {
    const std::string pack = copyOfPack();
    std::filesystem::remove(pack + "res/story.json");
    eng::FileUtils::getInstance()->setResourceRoot(pack);
    startUp();
    driver.step(kMapsFrame + kWaitFrames);
    ASSERT_EQ(framesUntilSceneChange(120), 60);
    EXPECT_NE(runningChild<LayerMenu>(), nullptr);
    ASSERT_NE(eng::Director::getInstance()->getActiveTransition(), nullptr);
    EXPECT_FLOAT_EQ(eng::Director::getInstance()->getActiveTransition()->getDuration(), 0.4f);
    EXPECT_FALSE(SaveLoadData::loadBool("con_me_no_chu_0", false));
    // The menu's save put the seeded defaults on disk.
    auto entries = SaveXml::LoadAll();
    ASSERT_EQ(entries.count("con_me_thang_nao_hack_game_tao_1"), 1u);
    EXPECT_EQ(RkUtils::getInstance()->deCompress(entries.at("con_me_thang_nao_hack_game_tao_1")),
              "0,colt,1,shotgun");
    EXPECT_EQ(entries.count("con_me_no_chu_0"), 0u);
}

// Unlocked weapons go to the melee slots only for the two exact melee types; an empty list stays the empty
// text, still stored.
TEST_F(BootFirstRun, FirstRunSeedsTheUnlockedWeaponsIntoGunAndMeleeSlots) {
    struct Case {
        const char* weapons;
        const char* guns;
        const char* melee;
        std::vector<const char*> owned;
        std::vector<const char*> notOwned;
    };
    const Case cases[] = {
        {R"([{"key":"colt","type":"gun_colt","unlock":false}])", "", "", {}, {"colt"}},
        {"[]", "", "", {}, {}},
        {R"([{"key":"mace","type":"melee_mace","unlock":true},
             {"key":"odd","type":"melee_katana2","unlock":true},
             {"key":"k","type":"melee_katana","unlock":true},
             {"key":"s","type":"shotgun","unlock":"true"},
             {"key":"ak","type":"gun_ak","unlock":true}])",
         "0,odd,1,ak",
         "0,mace,1,k",
         {"mace", "odd", "k", "ak"},
         {"s"}},
    };
    const std::string pack = copyOfPack();
    for (const Case& c : cases) {
        newProcess();
        std::filesystem::remove(writable + "com_ra_vav.xml");
        std::ofstream(pack + "res/dataWeponDefault.json") << c.weapons;
        eng::FileUtils::getInstance()->setResourceRoot(pack);
        startUp();
        driver.step(2);
        EXPECT_TRUE(SaveLoadData::isSaveDataNewGame(false)) << c.weapons;
        EXPECT_EQ(SaveLoadData::loadWeaponSelected(1, "none"), c.guns) << c.weapons;
        EXPECT_EQ(SaveLoadData::loadWeaponSelected(2, "none"), c.melee) << c.weapons;
        for (const char* key : c.owned) {
            EXPECT_TRUE(SaveLoadData::isBuyWeapon(key, false)) << key;
            EXPECT_TRUE(SaveLoadData::canBuyWeapon(key, false)) << key;
        }
        for (const char* key : c.notOwned) {
            EXPECT_FALSE(SaveLoadData::isBuyWeapon(key, false)) << key;
            EXPECT_FALSE(SaveLoadData::canBuyWeapon(key, false)) << key;
        }
    }
}

TEST_F(BootFirstRun, MissingDesignerFileIsSkippedAndTheStepStillCounts) {
    const std::string pack = copyOfPack();
    std::filesystem::remove(pack + "cos/layer_coin.csb");
    std::filesystem::remove(pack + "maps/map2.tmx");
    eng::FileUtils::getInstance()->setResourceRoot(pack);
    startUp();
    driver.step(kMapsFrame);
    EXPECT_TRUE(LayerWelcome::hasLoadedBootData());
    EXPECT_FALSE(Factory::getInstance()->isDataCSBLoaded("cos/layer_coin.csb"));
    EXPECT_TRUE(Factory::getInstance()->isDataCSBLoaded("cos/shop_boots.csb"));
    // The maps stop at the first one that is missing.
    EXPECT_TRUE(Factory::getInstance()->isTmxLoaded("maps/map1.tmx"));
    EXPECT_FALSE(Factory::getInstance()->isTmxLoaded("maps/map3.tmx"));
}

}  // namespace
