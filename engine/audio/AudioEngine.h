// The audio engine without a sound device: it keeps each play's state and records every call.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;
    // Nothing is decoded, so a play lasts until it is stopped; at most this many plays are kept, and
    // beyond that the oldest play that does not loop counts as finished.
    static constexpr std::size_t kMaxInstances = 256;

    enum class AudioState { ERROR = -1, INITIALIZING = 0, PLAYING = 1, PAUSED = 2 };

    // One recorded call. `id` is the play it concerns (-1 for calls on files or on all plays);
    // `time` comes from the time source (0 without one).
    struct Call {
        std::string op;  // "play2d", "stop", "stopAll", "pause", "resume", "pauseAll", "resumeAll",
                         // "setVolume", "setLoop", "preload", "uncache", "uncacheAll"
        int id = INVALID_AUDIO_ID;
        std::string file;
        bool loop = false;
        float volume = 0;
        double time = 0;
    };

    // A fresh id for a file that resolves through FileUtils, never reused in the process;
    // INVALID_AUDIO_ID otherwise. The volume is clamped to [0, 1]. A name that resolved is not looked up
    // again while FileUtils's lookups stay the same, and a play of a name seen before allocates nothing.
    static int play2d(std::string_view file, bool loop = false, float volume = 1.0f);
    static void stop(int id);
    static void stopAll();
    static void pause(int id);
    static void resume(int id);
    static void pauseAll();
    static void resumeAll();
    static void setVolume(int id, float volume);
    // 1.0 for an unknown id.
    static float getVolume(int id);
    static void setLoop(int id, bool loop);
    static bool isLoop(int id);
    // ERROR for an unknown or stopped id.
    static AudioState getState(int id);
    static std::size_t getPlayingAudioCount();
    // No completion call-back: nothing is loaded.
    static void preload(const std::string& file);
    static void uncache(const std::string& file);
    static void uncacheAll();

    // The record, oldest first; a long run keeps the newest calls only (ten thousand or more). The list
    // is brought up to date by each call of getCalls (the calls are kept in a compact form meanwhile), so
    // read it again after playing more.
    static const std::vector<Call>& getCalls();
    static void clearCalls();
    // The clock stamped on each call, e.g. the director's time; empty for none.
    static void setTimeSource(std::function<double()> now);
    // Forgets plays, the record and the time source; ids keep counting up. For tests.
    static void end();
};

}  // namespace eng
