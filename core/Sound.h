// The single gateway for sound effects and music: the two switches, the volumes and the started music ids.
#pragma once

#include <string>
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
    int PlaySoundEffect(const std::string& file, bool loop = false);
    // Nothing when music is off; the id is recorded for StopMusic.
    void PlayMusicF(const std::string& file, bool loop = false);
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
};
