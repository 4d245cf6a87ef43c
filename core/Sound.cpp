// The single gateway for sound effects and music on the engine's audio engine.
#include "core/Sound.h"

#include <cstdio>

#include "core/SaveLoadData.h"
#include "engine/audio/AudioEngine.h"

namespace {

// Plays effects and music through the audio engine, gated by two switches and scaled by two
// volumes that the first getInstance call loads from the saved-progress store. The toggles and
// volume setters change the field and the store together, but only in memory: the store's saveAll
// has to run before a change reaches the disk. Each started track's id joins one list, and music
// pause, resume, stop and volume changes walk that list.
const char* const kKeySoundOn = "mlksgghdfds";
const char* const kKeyMusicOn = "jkhjkh2456j";
const char* const kKeySoundVolume = "jkhjkh2456j33333";
const char* const kKeyMusicVolume = "jkhjkh2456j2222";
const char* const kClickSound = "sfx/sound_click.mp3";

}  // namespace

Sound* Sound::ms_instance = nullptr;

Sound* Sound::getInstance() {
    if (ms_instance) return ms_instance;
    ms_instance = new Sound();
    ms_instance->setSoundVolume(0.5f);
    ms_instance->setMusicVolume(0.5f);
    ms_instance->PreloadSound(kClickSound);
    // Both switches count as on until a toggle has stored a value.
    ms_instance->soundOn = SaveLoadData::loadBool(kKeySoundOn, true);
    ms_instance->musicOn = SaveLoadData::loadBool(kKeyMusicOn, true);
    ms_instance->musicVolume = SaveLoadData::loadFloat(kKeyMusicVolume, 1.0f);
    ms_instance->soundVolume = SaveLoadData::loadFloat(kKeySoundVolume, 1.0f);
    return ms_instance;
}

// Deleting the instance drops the recorded music ids without stopping anything, so call StopMusic
// first if the music should end.
void Sound::destroyInstance() {
    delete ms_instance;
    ms_instance = nullptr;
}

int Sound::PlaySoundEffect(std::string_view file, bool loop) {
    if (!soundOn) return eng::AudioEngine::INVALID_AUDIO_ID;
    return eng::AudioEngine::play2d(file, loop, soundVolume);
}

void Sound::PlayMusicF(std::string_view file, bool loop) {
    if (!musicOn) return;
    musicIds.push_back(eng::AudioEngine::play2d(file, loop, musicVolume));
}

const std::string& Sound::numberedFile(const char* stem, int number, const char* suffix) {
    // Sixteen bytes hold the longest 32-bit number, "-2147483648", with its terminator.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", number);
    numberedName.assign(stem ? stem : "");
    numberedName.append(digits);
    numberedName.append(suffix ? suffix : "");
    return numberedName;
}

void Sound::StopMusic() {
    for (int id : musicIds) eng::AudioEngine::stop(id);
}

void Sound::SoundOnOff() {
    soundOn = !soundOn;
    SaveLoadData::saveBool(kKeySoundOn, soundOn);
}

// Switching off stops the recorded tracks; switching on starts nothing, so the caller must call
// PlayMusicF again.
void Sound::MusicOnOff() {
    musicOn = !musicOn;
    SaveLoadData::saveBool(kKeyMusicOn, musicOn);
    if (!musicOn) StopMusic();
}

void Sound::PreloadSound(const std::string& file) {
    eng::AudioEngine::preload(file);
}

void Sound::setSoundVolume(float volume) {
    soundVolume = volume;
    SaveLoadData::saveFloat(kKeySoundVolume, volume);
    for (int id : soundIds) eng::AudioEngine::setVolume(id, volume);
}

void Sound::setMusicVolume(float volume) {
    musicVolume = volume;
    SaveLoadData::saveFloat(kKeyMusicVolume, volume);
    for (int id : musicIds) eng::AudioEngine::setVolume(id, volume);
}

void Sound::PreloadData() {
    PreloadSound(kClickSound);
}

void Sound::StopSoundEffect(int) {
    for (int id : soundIds) eng::AudioEngine::stop(id);
}

void Sound::stopAllSoundEffect() {
    eng::AudioEngine::stopAll();
}

void Sound::pauseMusic() {
    for (int id : musicIds) eng::AudioEngine::pause(id);
}

void Sound::resumeMusic() {
    for (int id : musicIds) eng::AudioEngine::resume(id);
}
