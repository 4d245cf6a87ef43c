// The recording audio engines: ids, states, the call record and missing files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/io/FileUtils.h"

namespace {

using eng::AudioEngine;
using State = eng::AudioEngine::AudioState;

// Drives the two audio front ends and checks what they report: play ids, states, volumes and the
// record of calls made. Engine state, the singletons and FileUtils outlive a single test, so the
// fixture resets them before and after each one. It points the resource root at a temporary folder
// holding two tiny files, because a play succeeds only when its name resolves there. Tests issue
// calls, then read the state or the record back; ids keep growing across resets, so tests compare
// them with each other and not with fixed numbers.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two runs of the test binary at the same time from sharing a folder
        // and deleting each other's files.
        root = std::filesystem::temp_directory_path() / ("deadholm-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root + "/sfx");
        // The stream is a temporary, so each file is flushed and closed when the statement ends.
        // The content is not audio; the names only have to resolve.
        for (const char* f : {"/sfx/sound_click.mp3", "/sfx/bg_music.mp3"}) std::ofstream(root + f) << "x";
        // The reset comes before the new root because it also forgets the root, as the end of the
        // lookup test shows.
        eng::FileUtils::getInstance()->reset();
        eng::FileUtils::getInstance()->setResourceRoot(root);
        // The test that expects exactly four records never clears the record first, so it relies
        // on this call leaving it empty.
        AudioEngine::end();
        eng::SimpleAudioEngine::end();
    }
    void TearDown() override {
        AudioEngine::end();
        eng::SimpleAudioEngine::end();
        // Forgetting the root before the folder goes keeps a later test in the same process from
        // resolving names into it.
        eng::FileUtils::getInstance()->reset();
        std::filesystem::remove_all(root);
    }
    std::string root;
};

TEST_F(AudioTest, IdsAreFreshAndMissingFilesGiveMinusOne) {
    int a = AudioEngine::play2d("sfx/sound_click.mp3", false, 0.5f);
    int b = AudioEngine::play2d("sfx/bg_music.mp3", true);
    EXPECT_GT(a, 0);
    // Ids are checked by order: a counter that only rises cannot repeat a value.
    EXPECT_GT(b, a);
    EXPECT_EQ(AudioEngine::play2d("sfx/missing.mp3"), AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::stop(a);
    AudioEngine::end();  // even after a reset, an id is never handed out twice
    int c = AudioEngine::play2d("sfx/sound_click.mp3");
    // Comparing with b, the newest id from before end(), shows that the counter survives the
    // reset; a restarted counter would give a smaller or equal id.
    EXPECT_GT(c, b);
}

TEST_F(AudioTest, StatesFollowPauseResumeStopAndVolume) {
    int music = AudioEngine::play2d("sfx/bg_music.mp3", true, 2.0f);
    int click = AudioEngine::play2d("sfx/sound_click.mp3");
    EXPECT_EQ(AudioEngine::getState(music), State::PLAYING);
    // The volume of 2.0 given to play2d is limited to 1.0. Exact comparison works because the
    // result is the bound itself.
    EXPECT_EQ(AudioEngine::getVolume(music), 1.0f);  // clamped
    EXPECT_TRUE(AudioEngine::isLoop(music));
    AudioEngine::pause(music);
    EXPECT_EQ(AudioEngine::getState(music), State::PAUSED);
    AudioEngine::resume(music);
    EXPECT_EQ(AudioEngine::getState(music), State::PLAYING);
    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(click), State::PAUSED);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(click), State::PLAYING);
    AudioEngine::setVolume(click, -3);
    // setVolume limits at the lower end too, so -3 becomes 0.
    EXPECT_EQ(AudioEngine::getVolume(click), 0.0f);
    AudioEngine::stop(click);
    // There is no separate stopped state to read: once stopped, an id answers ERROR, and stopAll
    // has the same effect on the music below.
    EXPECT_EQ(AudioEngine::getState(click), State::ERROR);
    // Two plays were started and one stopped, so only the music counts.
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 1u);
    AudioEngine::stop(click);  // stopping twice, or an unknown id, is harmless
    AudioEngine::stop(12345);
    AudioEngine::pause(-1);
    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::getState(music), State::ERROR);
}

TEST_F(AudioTest, EveryCallIsRecordedInOrderWithTheTimeSource) {
    double now = 1.25;
    // The lambda reads now by reference, so assigning to it later moves the clock without setting
    // a new source.
    AudioEngine::setTimeSource([&now] { return now; });
    AudioEngine::preload("sfx/sound_click.mp3");
    int id = AudioEngine::play2d("sfx/sound_click.mp3", false, 0.3f);
    now = 2;
    // The failed play must still take a place in the record, with the invalid id and the loop flag
    // it was given. It becomes entry 2.
    AudioEngine::play2d("sfx/none.mp3", true);
    AudioEngine::stop(id);
    const auto& calls = AudioEngine::getCalls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].op, "preload");
    EXPECT_EQ(calls[1].op, "play2d");
    EXPECT_EQ(calls[1].id, id);
    EXPECT_EQ(calls[1].file, "sfx/sound_click.mp3");
    EXPECT_FLOAT_EQ(calls[1].volume, 0.3f);
    // The time is stamped when the call is made, so this entry keeps 1.25 although the clock has
    // since moved to 2.
    EXPECT_EQ(calls[1].time, 1.25);
    EXPECT_EQ(calls[2].id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(calls[2].loop);
    EXPECT_EQ(calls[3].op, "stop");
    EXPECT_EQ(calls[3].time, 2);
    AudioEngine::clearCalls();
    EXPECT_TRUE(AudioEngine::getCalls().empty());
}

TEST_F(AudioTest, LongRunsStayBoundedAndKeepLoopingPlays) {
    // The music starts first and is the oldest play, so dropping plays by age alone would lose it.
    int music = AudioEngine::play2d("sfx/bg_music.mp3", true);
    int last = 0;
    for (int i = 0; i < 30000; ++i) last = AudioEngine::play2d("sfx/sound_click.mp3");
    EXPECT_LE(AudioEngine::getPlayingAudioCount(), AudioEngine::kMaxInstances);
    EXPECT_EQ(AudioEngine::getState(music), State::PLAYING);
    EXPECT_EQ(AudioEngine::getState(last), State::PLAYING);
    EXPECT_LE(AudioEngine::getCalls().size(), 20000u);
    // The 30001 plays exceed the record's bound of 20000, and the trim has to take the oldest
    // entries so that the newest stays last.
    EXPECT_EQ(AudioEngine::getCalls().back().id, last);
    AudioEngine::uncache("sfx/sound_click.mp3");
    // Uncaching a file ends the plays of that file: the remaining clicks go and the music is left.
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 1u);
}

TEST_F(AudioTest, SimpleAudioEngineKeepsTheMusicStateAndRecords) {
    auto* simple = eng::SimpleAudioEngine::getInstance();
    simple->pauseBackgroundMusic();  // nothing playing: recorded, no state change
    EXPECT_FALSE(simple->isBackgroundMusicPaused());
    simple->playBackgroundMusic("sfx/bg_music.mp3", true);
    EXPECT_TRUE(simple->isBackgroundMusicPlaying());
    simple->pauseBackgroundMusic();
    EXPECT_TRUE(simple->isBackgroundMusicPaused());
    EXPECT_FALSE(simple->isBackgroundMusicPlaying());
    simple->resumeBackgroundMusic();
    EXPECT_TRUE(simple->isBackgroundMusicPlaying());
    unsigned int e1 = simple->playEffect("sfx/sound_click.mp3");
    unsigned int e2 = simple->playEffect("sfx/sound_click.mp3");
    EXPECT_GT(e2, e1);
    // A failed effect gives 0 here, not AudioEngine's invalid id, since effect ids are unsigned.
    EXPECT_EQ(simple->playEffect("sfx/none.mp3"), 0u);
    simple->stopBackgroundMusic();
    EXPECT_FALSE(simple->isBackgroundMusicPlaying());
    std::vector<std::string> ops;
    // Only the operation names are compared. Eight entries are expected because the pause with
    // nothing playing and the effect with no file are recorded like the others.
    for (const auto& c : simple->getCalls()) ops.push_back(c.op);
    std::vector<std::string> expected = {
        "pauseBackgroundMusic", "playBackgroundMusic", "pauseBackgroundMusic", "resumeBackgroundMusic",
        "playEffect",           "playEffect",          "playEffect",           "stopBackgroundMusic"};
    EXPECT_EQ(ops, expected);
}

// A name that resolved is not looked up again until FileUtils's lookups change: a new root, new search
// paths, a reset or a file removed through removeFile. A name that did not resolve is tried again each time.
TEST_F(AudioTest, ResolvedNamesAreKeptUntilTheLookupsChange) {
    const std::string late = root + "/sfx/late.mp3";
    EXPECT_EQ(AudioEngine::play2d("sfx/late.mp3"), AudioEngine::INVALID_AUDIO_ID);
    std::ofstream(late) << "x";
    EXPECT_GT(AudioEngine::play2d("sfx/late.mp3"), 0);  // a miss is not remembered
    std::filesystem::remove(late);
    EXPECT_GT(AudioEngine::play2d("sfx/late.mp3"), 0);  // removed behind FileUtils's back: still known
    std::ofstream(late) << "x";
    ASSERT_TRUE(eng::FileUtils::getInstance()->removeFile(late));
    EXPECT_EQ(AudioEngine::play2d("sfx/late.mp3"), AudioEngine::INVALID_AUDIO_ID);

    EXPECT_GT(AudioEngine::play2d("sfx/sound_click.mp3"), 0);
    const std::string other = root + "/other";
    // The second root has an sfx folder but no files, so the play below can succeed only through a
    // name kept from the first root.
    std::filesystem::create_directories(other + "/sfx");
    eng::FileUtils::getInstance()->setResourceRoot(other);
    EXPECT_EQ(AudioEngine::play2d("sfx/sound_click.mp3"), AudioEngine::INVALID_AUDIO_ID);
    eng::FileUtils::getInstance()->setResourceRoot(root);
    // With sfx as a search path the bare name resolves to the click file; emptying the paths must
    // make the same name fail again.
    eng::FileUtils::getInstance()->setSearchPaths({"sfx"});
    EXPECT_GT(AudioEngine::play2d("sound_click.mp3"), 0);
    eng::FileUtils::getInstance()->setSearchPaths({});
    EXPECT_EQ(AudioEngine::play2d("sound_click.mp3"), AudioEngine::INVALID_AUDIO_ID);
    eng::FileUtils::getInstance()->reset();
    EXPECT_EQ(AudioEngine::play2d("sfx/sound_click.mp3"), AudioEngine::INVALID_AUDIO_ID);
}

// The record read now and then while it is trimmed gives what one read at the end gives: the newest calls,
// in order, with their files.
TEST_F(AudioTest, TheRecordReadAsItGrowsAndIsTrimmedStaysInOrder) {
    // The steps cover no read before the end (0), a read after each play (1), two reads (9999 and
    // 10001) and a single read after the last play (25000).
    const std::size_t readEvery[] = {0, 1, 7, 9999, 10001, 25000};
    for (std::size_t every : readEvery) {
        SCOPED_TRACE(every);
        AudioEngine::clearCalls();
        int last = 0;
        for (int i = 1; i <= 25000; ++i) {
            last = AudioEngine::play2d(i % 2 ? "sfx/sound_click.mp3" : "sfx/bg_music.mp3");
            // The first test guards the remainder against division by zero when the step is 0.
            if (every && i % every == 0) AudioEngine::getCalls();
        }
        const auto& calls = AudioEngine::getCalls();
        ASSERT_FALSE(calls.empty());
        ASSERT_LE(calls.size(), 20000u);
        for (std::size_t n = 0; n < calls.size(); ++n) {
            // Plays take consecutive ids, so the entry's place gives its id: with 20000 entries,
            // entry 0 is last - 19999 and the final entry is last. Ids run on from round to round,
            // hence the count back from last.
            const int id = last - static_cast<int>(calls.size() - 1 - n);
            ASSERT_EQ(calls[n].id, id) << n;
            ASSERT_EQ(calls[n].op, "play2d");
            // Odd plays were clicks; the first id of this round tells which play an id was.
            ASSERT_EQ(calls[n].file, (id - (last - 25000)) % 2 ? "sfx/sound_click.mp3" : "sfx/bg_music.mp3");
        }
    }
    AudioEngine::clearCalls();
    AudioEngine::stop(7);
    // One call after a clear must give one entry, so nothing of the trimmed rounds may linger.
    ASSERT_EQ(AudioEngine::getCalls().size(), 1u);
    EXPECT_EQ(AudioEngine::getCalls()[0].file, "");
}

}  // namespace
