// The single gateway for sound effects and music: the two switches, the volumes and the started music ids.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The switches and volumes are kept in the saved-progress store; creation stores both volumes as 0.5
// before reading them, so every run plays at 0.5.
class Sound {
public:
    static Sound* getInstance();
    // Drops the instance; the next getInstance creates it again from the store.
    static void destroyInstance();
    virtual ~Sound() = default;

    // -1 (the audio engine's invalid id) when effects are off; the id is not recorded.
    int PlaySoundEffect(std::string_view file, bool loop = false);
    // Nothing when music is off; the id is recorded for StopMusic.
    void PlayMusicF(std::string_view file, bool loop = false);
    // "<stem><number><suffix>", e.g. ("sfx/zombie_die_", 2) gives "sfx/zombie_die_2.mp3", built in a buffer
    // that the next call reuses: a numbered sound is named without a new string on every play.
    const std::string& numberedFile(const char* stem, int number, const char* suffix = ".mp3");
    void StopMusic();
    void SoundOnOff();
    void MusicOnOff();
    void PreloadSound(const std::string& file);
    void setSoundVolume(float volume);
    void setMusicVolume(float volume);
    void PreloadData();
    void StopSoundEffect(int id);
    void stopAllSoundEffect();
    void pauseMusic();
    void resumeMusic();

    bool isSoundOn() const { return soundOn; }
    bool isMusicOn() const { return musicOn; }
    float getSoundVolume() const { return soundVolume; }
    float getMusicVolume() const { return musicVolume; }
    const std::vector<int>& getMusicIds() const { return musicIds; }

private:
    Sound() = default;

    static Sound* ms_instance;

    bool soundOn = false;
    bool musicOn = false;
    std::vector<int> musicIds;
    std::vector<int> soundIds;
    float soundVolume = 0;
    float musicVolume = 0;
    std::string numberedName;
};
