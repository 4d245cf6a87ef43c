// The node and map cache, the sound gateway and the node cloners.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Factory.h"
#include "core/Kit.h"
#include "core/SaveLoadData.h"
#include "core/Sound.h"
#include "core/core_fixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/designer/Timeline.h"
#include "engine/effects/Armature.h"
#include "engine/effects/ArmatureDataManager.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/tiled/TMXTiledMap.h"
#include "engine/ui/Button.h"

namespace {

// Runs the Factory against a temporary resource folder, so files can be added or deleted in
// mid-test to tell a cached answer from a new read. Clearing the autorelease pool plays the end of
// a frame and shows which references really keep a node or map alive. The Sound tests compare
// three things after each step: the switches, the values in the save store and the audio engine's
// call log. The cloning test builds a source tree by hand and checks the copy against it. Factory,
// Sound and the engine services are singletons, so state has to be reset between tests.
const char* const kNodeFile = R"({"version":1,"root":{"type":"Node","name":"thing","children":[
    {"type":"Node","name":"size","size":[10,20]}]},
  "timeline":{"duration":30,"clips":[{"name":"show","start":0,"end":30}]}})";

// Gives each test its own resource tree with one node file that builds, one that holds malformed
// JSON, and a copy of the real maps. Tests may therefore delete or overwrite files without
// touching the shared resources folder.
class FactoryTest : public ::testing::Test {
protected:
    // The folder is filled and made the resource root before the factory is created, so whatever
    // the factory reads comes from this folder.
    void SetUp() override {
        eng::LogRecord::setEcho(false);
        eng::Director::reset();
        root = coretest::makeTempDir("factory");
        coretest::writeFile(root + "cos/thing.csb", kNodeFile);
        coretest::writeFile(root + "cos/broken.csb", "{not json");
        std::filesystem::copy(std::string(DEADHOLM_RESOURCES_DIR) + "/maps", root + "maps");
        eng::FileUtils::getInstance()->setResourceRoot(root);
        eng::FileUtils::getInstance()->setSearchPaths({"res", "cos"});
        // A factory left by an earlier test would still hold its cached bytes, maps and remembered
        // failures under the same relative names.
        Factory::destroyInstance();
        factory = Factory::getInstance();
    }
    // The factory goes first and the pool is cleared after it, so anything autoreleased during the
    // test or during that destruction is freed before the next test starts.
    void TearDown() override {
        Factory::destroyInstance();
        eng::AutoreleasePool::getInstance()->clear();
        std::filesystem::remove_all(root);
    }
    std::string root;
    // Borrowed pointer to the singleton. It dangles after Factory::destroyInstance(), so a test
    // that calls that itself must not use it again.
    Factory* factory = nullptr;
};

// Two nodes are stocked and three are asked for, so the last call meets an empty pool and has to
// build a node rather than give null.
TEST_F(FactoryTest, PooledNodesComeBackOldestFirstThenNewOnes) {
    ASSERT_TRUE(factory->addToStore("cos/thing.csb"));
    ASSERT_TRUE(factory->addToStore("cos/thing.csb"));
    EXPECT_EQ(factory->getStoreSize("cos/thing.csb"), 2u);
    eng::Node* first = factory->getNode("cos/thing.csb");
    eng::Node* second = factory->getNode("cos/thing.csb");
    eng::Node* third = factory->getNode("cos/thing.csb");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(third, first);
    // The count is 0 after three takes from a stock of two: a node built on demand is not entered
    // in the pool.
    EXPECT_EQ(factory->getStoreSize("cos/thing.csb"), 0u);
    // Handed over without an owner: alive until the end of the frame, through the release pool.
    EXPECT_TRUE(eng::AutoreleasePool::getInstance()->contains(first));
    // Each carries its own timeline, running on it, as its user object.
    auto* timeline = dynamic_cast<eng::Timeline*>(first->getUserObject());
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->IsAnimationInfoExists("show"));
    // A shared timeline would make both nodes play the same clip at the same frame.
    EXPECT_NE(timeline, dynamic_cast<eng::Timeline*>(second->getUserObject()));
    EXPECT_EQ(first->getNumberOfRunningActions(), 1u);
}

// The node is given back while still attached. addToStore hides it in place instead of detaching
// it, so it keeps its position in the tree while pooled.
TEST_F(FactoryTest, GivenBackNodeIsHiddenAndReturnedVisibleWithItsParent) {
    eng::Node* parent = eng::Node::create();
    // Without this reference the pool clear below would free the parent, and the getParent() check
    // would compare against a dead object.
    parent->retain();
    eng::Node* node = factory->getNode("cos/thing.csb");
    parent->addChild(node);
    factory->addToStore("cos/thing.csb", node);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(factory->getStoreSize("cos/thing.csb"), 1u);
    // This drops the reference that kept the handed-out node alive for the frame; the node must
    // survive on those of its parent and the store.
    eng::AutoreleasePool::getInstance()->clear();
    eng::Node* again = factory->getNode("cos/thing.csb");
    EXPECT_EQ(again, node);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->getParent(), parent);
    // An explicit null is ignored, unlike the one-argument call, which builds a node and stocks
    // it. The store was emptied by the getNode above and stays at 0.
    factory->addToStore("cos/thing.csb", nullptr);
    EXPECT_EQ(factory->getStoreSize("cos/thing.csb"), 0u);
    parent->release();
}

// Storing one node twice would later hand it to two callers. The second half checks that getNode
// reattaches a timeline that lost its target when its node left the tree.
TEST_F(FactoryTest, NodeGivenBackTwiceIsPooledOnceAndACleanedUpTimelineRunsAgain) {
    eng::Node* parent = eng::Node::create();
    parent->retain();
    eng::Node* node = factory->getNode("cos/thing.csb");
    auto* timeline = dynamic_cast<eng::Timeline*>(node->getUserObject());
    ASSERT_NE(timeline, nullptr);
    // Frame 12 serves as a marker: if getNode restarted the clip instead of resuming it, the last
    // check would not find 12.
    timeline->gotoFrameAndPause(12);
    parent->addChild(node);
    // The node outlives the removal because the release pool, which still holds it, is not cleared
    // in this test.
    node->removeFromParent();  // clean-up stops the timeline
    EXPECT_EQ(timeline->getTarget(), nullptr);
    factory->addToStore("cos/thing.csb", node);
    factory->addToStore("cos/thing.csb", node);
    EXPECT_EQ(factory->getStoreSize("cos/thing.csb"), 1u);
    EXPECT_EQ(factory->getNode("cos/thing.csb"), node);
    EXPECT_EQ(timeline->getTarget(), node);
    EXPECT_EQ(timeline->getCurrentFrame(), 12);
    parent->release();
}

// init() is weaker than destroyInstance(): it drops the built nodes only, so a node can be had
// again straight after it.
TEST_F(FactoryTest, InitEmptiesPoolsButKeepsBytesAndMaps) {
    factory->addToStore("cos/thing.csb");
    ASSERT_TRUE(factory->addTmx("maps/map1.tmx"));
    factory->init();
    EXPECT_EQ(factory->getStoreSize("cos/thing.csb"), 0u);
    EXPECT_TRUE(factory->isDataCSBLoaded("cos/thing.csb"));
    EXPECT_TRUE(factory->isTmxLoaded("maps/map1.tmx"));
    EXPECT_NE(factory->getNode("cos/thing.csb"), nullptr);
}

TEST_F(FactoryTest, UnreadableFilesAreNotTriedAgain) {
    EXPECT_FALSE(factory->addDataCSB("cos/absent.csb"));
    EXPECT_FALSE(factory->isDataCSBLoaded("cos/absent.csb"));
    EXPECT_EQ(factory->getNode("cos/absent.csb"), nullptr);
    // The file now exists and is valid, so the null that follows can only come from the failure
    // the factory remembered, not from the disk.
    coretest::writeFile(root + "cos/absent.csb", kNodeFile);
    EXPECT_EQ(factory->getNode("cos/absent.csb"), nullptr);
    EXPECT_FALSE(factory->addToStore("cos/absent.csb"));
    // A file that is there but does not build gives no node either.
    EXPECT_TRUE(factory->addDataCSB("cos/broken.csb"));
    // addDataCSB gave true above because it reads the bytes without parsing them; the malformed
    // JSON shows only when a node is built from it.
    EXPECT_EQ(factory->getNode("cos/broken.csb"), nullptr);
    // No earlier step of this test loaded this file, so getDataCSB has to read it on demand.
    EXPECT_EQ(factory->getDataCSB("cos/thing.csb").size(), std::string(kNodeFile).size());
}

TEST_F(FactoryTest, TiledMapsAreSharedAndParsedOnce) {
    eng::TMXTiledMap* map = factory->getTmx("maps/map2.tmx");
    ASSERT_NE(map, nullptr);
    // With the file gone, a second parse would fail, so the equal pointer below proves that the
    // map came from the cache.
    std::filesystem::remove(root + "maps/map2.tmx");
    EXPECT_EQ(factory->getTmx("maps/map2.tmx"), map);
    // The cache must hold a reference of its own, or the map would be freed here and the size
    // check would read a dead object.
    eng::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(map->getMapSize().width, 80);
    EXPECT_EQ(factory->getTmx("maps/none.tmx"), nullptr);
    coretest::writeFile(root + "maps/none.tmx",
                        coretest::readFile(std::string(DEADHOLM_RESOURCES_DIR) + "/maps/map1.tmx"));
    // getTmx remembers the earlier failure and does not look at the disk again, although the file
    // has been written since.
    EXPECT_EQ(factory->getTmx("maps/none.tmx"), nullptr);
    EXPECT_FALSE(factory->addTmx("maps/absent.tmx"));
    // addTmx does go back to the disk, and its success replaces the remembered failure. It is the
    // way to retry a map that getTmx has given up on.
    EXPECT_TRUE(factory->addTmx("maps/none.tmx"));
    EXPECT_NE(factory->getTmx("maps/none.tmx"), nullptr);
}

// Follows the reference count of a map through a reload under the same name: 2 while cached and
// kept, still 2 just after the swap, 1 after the frame ends.
TEST_F(FactoryTest, AReplacedMapLivesToTheFrameEndAndThenOnlyForWhoeverKeptIt) {
    ASSERT_TRUE(factory->addTmx("maps/map1.tmx"));
    eng::TMXTiledMap* first = factory->getTmx("maps/map1.tmx");
    eng::AutoreleasePool::getInstance()->clear();
    first->retain();  // a caller that keeps it
    // One reference belongs to the cache and one to this test; the pool was cleared just before,
    // so it adds none.
    EXPECT_EQ(first->getReferenceCount(), 2u);
    ASSERT_TRUE(factory->addTmx("maps/map1.tmx"));
    eng::TMXTiledMap* second = factory->getTmx("maps/map1.tmx");
    EXPECT_NE(second, first);
    // The cache has let go of the map, but its reference passed to the release pool, which keeps
    // the count at 2 until the next clear.
    EXPECT_EQ(first->getReferenceCount(), 2u) << "still safe to use in this frame";
    eng::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(first->getReferenceCount(), 1u) << "the cache no longer holds the replaced map";
    first->release();

    // Dropping the cache lets go of the maps it keeps.
    second->retain();
    EXPECT_EQ(second->getReferenceCount(), 2u);
    // TearDown calls destroyInstance() once more, so that call has to cope with there being no
    // instance.
    Factory::destroyInstance();
    EXPECT_EQ(second->getReferenceCount(), 1u);
    second->release();
}

class SoundTest : public ::testing::Test {
protected:
    // The Sound singleton is destroyed but not created here. Each test can thus put settings into
    // the store first, before getInstance() builds the object from them.
    void SetUp() override {
        eng::FileUtils::getInstance()->setResourceRoot(DEADHOLM_RESOURCES_DIR);
        SaveLoadData::reset();
        Sound::destroyInstance();
        eng::AudioEngine::end();
    }
    void TearDown() override { Sound::destroyInstance(); }
};

TEST_F(SoundTest, FirstRunHasBothSwitchesOnAndVolumesAtHalf) {
    Sound* sound = Sound::getInstance();
    EXPECT_TRUE(sound->isSoundOn());
    EXPECT_TRUE(sound->isMusicOn());
    EXPECT_FLOAT_EQ(sound->getSoundVolume(), 0.5f);
    EXPECT_FLOAT_EQ(sound->getMusicVolume(), 0.5f);
    // With nothing stored, the default 0 would come back. Reading 0.5 proves that creating Sound
    // writes the volumes as well as setting them.
    EXPECT_FLOAT_EQ(SaveLoadData::loadFloat("jkhjkh2456j33333", 0), 0.5f);
    EXPECT_FLOAT_EQ(SaveLoadData::loadFloat("jkhjkh2456j2222", 0), 0.5f);
    ASSERT_FALSE(eng::AudioEngine::getCalls().empty());
    // The click sound is the last thing requested from the engine during creation, and it is
    // preloaded rather than played.
    EXPECT_EQ(eng::AudioEngine::getCalls().back().op, "preload");
    EXPECT_EQ(eng::AudioEngine::getCalls().back().file, "sfx/sound_click.mp3");
}

// The stored false switch survives creation while the stored music volume of 0.9 is replaced by
// 0.5, so a saved volume does not carry over to the next run.
TEST_F(SoundTest, StoredSwitchesAreKeptAndStoredVolumesAreOverridden) {
    SaveLoadData::saveBool("mlksgghdfds", false);
    SaveLoadData::saveBool("jkhjkh2456j", true);
    SaveLoadData::saveFloat("jkhjkh2456j2222", 0.9f);
    Sound* sound = Sound::getInstance();
    EXPECT_FALSE(sound->isSoundOn());
    EXPECT_FLOAT_EQ(sound->getMusicVolume(), 0.5f);
}

TEST_F(SoundTest, EffectsSwitchOffAndOn) {
    Sound* sound = Sound::getInstance();
    int id = sound->PlaySoundEffect("sfx/sound_click.mp3");
    EXPECT_NE(id, eng::AudioEngine::INVALID_AUDIO_ID);
    EXPECT_FLOAT_EQ(eng::AudioEngine::getCalls().back().volume, 0.5f);
    sound->SoundOnOff();
    // The default passed is true, so false can only come from the value SoundOnOff stored.
    EXPECT_FALSE(SaveLoadData::loadBool("mlksgghdfds", true));
    size_t calls = eng::AudioEngine::getCalls().size();
    EXPECT_EQ(sound->PlaySoundEffect("sfx/sound_click.mp3"), eng::AudioEngine::INVALID_AUDIO_ID);
    // An unchanged call count shows that a muted request stops inside Sound and never reaches the
    // engine.
    EXPECT_EQ(eng::AudioEngine::getCalls().size(), calls);
    sound->SoundOnOff();
    EXPECT_NE(sound->PlaySoundEffect("sfx/sound_click.mp3"), eng::AudioEngine::INVALID_AUDIO_ID);
    // The invalid id has a second cause: the switch is on again here, but the file does not exist.
    EXPECT_EQ(sound->PlaySoundEffect("sfx/no_such_sound.mp3"), eng::AudioEngine::INVALID_AUDIO_ID);
}

// getMusicIds() is a history of started tracks, not a list of what is playing: ids stay in it
// after a stop, so the count only grows, from 2 to 3 to 4.
TEST_F(SoundTest, MusicIsRecordedStoppedAndSwitched) {
    Sound* sound = Sound::getInstance();
    sound->PlayMusicF("sfx/bg_music.mp3", true);
    sound->PlayMusicF("sfx/win.mp3");
    ASSERT_EQ(sound->getMusicIds().size(), 2u);
    sound->StopMusic();
    // The engine reports ERROR for an id it no longer plays, so this checks that both tracks were
    // stopped, not just the latest.
    for (int id : sound->getMusicIds())
        EXPECT_EQ(eng::AudioEngine::getState(id), eng::AudioEngine::AudioState::ERROR);
    sound->PlayMusicF("sfx/bg_music.mp3", true);
    int playing = sound->getMusicIds().back();
    sound->MusicOnOff();
    EXPECT_FALSE(sound->isMusicOn());
    EXPECT_FALSE(SaveLoadData::loadBool("jkhjkh2456j", true));
    EXPECT_EQ(eng::AudioEngine::getState(playing), eng::AudioEngine::AudioState::ERROR);
    sound->PlayMusicF("sfx/bg_music.mp3", true);
    // The request made while music is off leaves no id behind.
    EXPECT_EQ(sound->getMusicIds().size(), 3u);
    sound->MusicOnOff();
    EXPECT_EQ(sound->getMusicIds().size(), 3u);  // switching on starts nothing
    sound->PlayMusicF("sfx/bg_music.mp3", true);
    EXPECT_EQ(sound->getMusicIds().size(), 4u);
}

// The source has four children but the copy only three: the plain node is skipped, and so is the
// armature below it, because the cloner does not search inside kinds it does not copy.
TEST(KitClone, CopiesArmaturesParticlesAndWidgetsOnly) {
    eng::Director::reset();
    eng::ArmatureData data;
    data.name = "hero";
    data.bones.push_back(eng::BoneData{});
    data.bones.back().name = "body";
    eng::MovementData walk;
    walk.name = "walk";
    walk.duration = 10;
    data.movements.push_back(walk);
    // Armatures are created by name from this registry, so the data must be added before the first
    // create.
    ASSERT_TRUE(eng::ArmatureDataManager::getInstance()->addArmatureData(data));

    eng::Node* source = eng::Node::create();
    source->setUserObject(eng::BoxedInt::create(7));
    eng::Armature* armature = eng::Armature::create("hero");
    ASSERT_NE(armature, nullptr);
    armature->getAnimation()->play("walk");
    armature->getAnimation()->setSpeedScale(1.5f);
    armature->setName("arm");
    armature->setPosition(eng::Vec2(3, 4));
    // The values set here differ from the usual defaults, so a property that the cloner forgot
    // would show up in the comparison.
    armature->setScaleX(-1);
    armature->setOpacity(100);
    armature->setColor(eng::Color3B(1, 2, 3));
    source->addChild(armature, 5);
    eng::ParticleSystemQuad* particles = eng::ParticleSystemQuad::createWithTotalParticles(40);
    particles->setEmitterMode(eng::ParticleSystemQuad::Mode::RADIUS);
    particles->setStartRadius(12);
    particles->setLife(2.5f);
    particles->setBlendFunc(eng::BlendFunc::ADDITIVE);
    particles->setName("sparks");
    source->addChild(particles);
    eng::ui::Button* button = eng::ui::Button::create();
    button->setName("btn");
    source->addChild(button);
    eng::Node* plain = eng::Node::create();
    plain->addChild(eng::Armature::create("hero"));
    source->addChild(plain);

    eng::Node* copy = Kit::cloneNode(source);
    ASSERT_NE(copy, nullptr);
    // The user object is shared by pointer and not duplicated, so a change made through one node
    // is seen through the other.
    EXPECT_EQ(copy->getUserObject(), source->getUserObject());
    ASSERT_EQ(copy->getChildrenCount(), 3u);
    auto* arm = dynamic_cast<eng::Armature*>(copy->getChildByName("arm"));
    ASSERT_NE(arm, nullptr);
    EXPECT_NE(arm, armature);
    EXPECT_EQ(arm->getArmatureName(), "hero");
    EXPECT_EQ(arm->getAnimation()->getCurrentMovementID(), "walk");
    EXPECT_FLOAT_EQ(arm->getAnimation()->getSpeedScale(), 1.5f);
    EXPECT_EQ(arm->getLocalZOrder(), 5);
    EXPECT_EQ(arm->getPosition(), eng::Vec2(3, 4));
    EXPECT_FLOAT_EQ(arm->getScaleX(), -1);
    EXPECT_EQ(arm->getOpacity(), 100);
    EXPECT_EQ(arm->getColor(), eng::Color3B(1, 2, 3));
    auto* sparks = dynamic_cast<eng::ParticleSystemQuad*>(copy->getChildByName("sparks"));
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->getTotalParticles(), 40);
    EXPECT_EQ(sparks->getEmitterMode(), eng::ParticleSystemQuad::Mode::RADIUS);
    EXPECT_FLOAT_EQ(sparks->getStartRadius(), 12);
    EXPECT_FLOAT_EQ(sparks->getLife(), 2.5f);
    EXPECT_EQ(sparks->getBlendFunc(), eng::BlendFunc::ADDITIVE);
    EXPECT_NE(dynamic_cast<eng::ui::Button*>(copy->getChildByName("btn")), nullptr);

    eng::ArmatureDataManager::getInstance()->removeArmatureData("hero");
    // The live armature is still intact, yet cloning it fails: the clone is created anew from the
    // registered data, which has just been removed.
    EXPECT_EQ(Kit::cloneArmature(armature), nullptr);
    // For null, cloneNode gives an empty node, where a caller of cloneArmature has to check for
    // null.
    EXPECT_EQ(Kit::cloneNode(nullptr)->getChildrenCount(), 0u);
    eng::ArmatureDataManager::destroyInstance();
    eng::Director::reset();
}

// Numbered sound names come from one reused buffer and play as the file they name.
TEST_F(SoundTest, NumberedNamesAreBuiltInOneBufferAndPlay) {
    Sound* sound = Sound::getInstance();
    struct Case {
        const char* stem;
        int number;
        const char* suffix;
        const char* name;
    };
    // The cases cover two digits, a negative number and a number with nothing around it, which
    // must still give "0".
    const Case cases[] = {{"sfx/zombie_die_", 2, ".mp3", "sfx/zombie_die_2.mp3"},
                          {"sfx/zombie_attack_", 12, ".mp3", "sfx/zombie_attack_12.mp3"},
                          {"a", -3, ".ogg", "a-3.ogg"},
                          {"", 0, "", "0"}};
    const std::string* buffer = nullptr;
    for (const Case& c : cases) {
        const std::string& name = sound->numberedFile(c.stem, c.number, c.suffix);
        EXPECT_EQ(name, c.name);
        if (buffer) {
            // The same address each time means that the next call overwrites the previous name. A
            // caller that needs a name for longer has to copy it.
            EXPECT_EQ(&name, buffer);
        }
        buffer = &name;
    }
    // Without a suffix argument the name ends in .mp3.
    EXPECT_EQ(sound->numberedFile("sfx/sound_", 7), "sfx/sound_7.mp3");
    sound->PlaySoundEffect(sound->numberedFile("sfx/no_such_", 1), false);
    EXPECT_EQ(eng::AudioEngine::getCalls().back().file, "sfx/no_such_1.mp3");
}

}  // namespace
