// The older one-music-many-effects audio interface, without a sound device: it keeps the music's
// state and records every call.
#pragma once

#include <string>
#include <vector>

namespace eng {

class SimpleAudioEngine {
public:
    struct Call {
        std::string op;  // the method's name, e.g. "pauseBackgroundMusic"
        std::string file;
        unsigned int id = 0;  // the effect concerned, 0 when none
        bool loop = false;
    };

    static SimpleAudioEngine* getInstance();
    // Forgets the state and the record; for tests.
    static void end();

    void preloadBackgroundMusic(const std::string& file);
    // A file that does not resolve through FileUtils is recorded and not played.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool willPlayBackgroundMusic() const { return true; }
    bool isBackgroundMusicPlaying() const { return _musicPlaying && !_musicPaused; }
    bool isBackgroundMusicPaused() const { return _musicPlaying && _musicPaused; }
    const std::string& getBackgroundMusicFile() const { return _musicFile; }
    float getBackgroundMusicVolume() const { return _musicVolume; }
    void setBackgroundMusicVolume(float volume);

    float getEffectsVolume() const { return _effectsVolume; }
    void setEffectsVolume(float volume);
    // A fresh effect id, never reused; 0 for a file that does not resolve through FileUtils.
    unsigned int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    void pauseEffect(unsigned int id);
    void pauseAllEffects();
    void resumeEffect(unsigned int id);
    void resumeAllEffects();
    void stopEffect(unsigned int id);
    void stopAllEffects();
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);

    const std::vector<Call>& getCalls() const { return _calls; }
    void clearCalls() { _calls.clear(); }

private:
    SimpleAudioEngine() = default;
    void record(const char* op, const std::string& file = "", unsigned int id = 0, bool loop = false);

    std::string _musicFile;
    bool _musicPlaying = false;
    bool _musicPaused = false;
    float _musicVolume = 1;
    float _effectsVolume = 1;
    unsigned int _nextEffectId = 1;
    std::vector<Call> _calls;
};

}  // namespace eng
