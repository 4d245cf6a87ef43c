// The recording one-music-many-effects audio interface.
#include "engine/audio/SimpleAudioEngine.h"

#include <algorithm>

#include "engine/io/FileUtils.h"

namespace eng {

namespace {

// Turns playback requests into a call log plus a little music state, without making a sound. Each
// request passes through record, which appends to _calls; the music and volume methods also update
// the fields that the inline getters read. Effects have no state beyond the id counter, so pausing
// or stopping one only leaves an entry. Everything lives in one lazily made instance without
// locking, so use from several threads needs outside synchronisation.
constexpr std::size_t kMaxCalls = 20000;
constexpr std::size_t kKeptCalls = 10000;

SimpleAudioEngine* gInstance = nullptr;

float clampVolume(float v) {
    // Brings 1.5 to 1 and -0.2 to 0. NaN ends as 0, because std::max keeps its first argument when
    // the comparison fails.
    return std::min(1.0f, std::max(0.0f, v));
}

bool resolves(const std::string& file) {
    return !FileUtils::getInstance()->fullPathForFilename(file).empty();
}

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    // After end() the next call builds a new instance, so effect ids start at 1 again.
    if (!gInstance) gInstance = new SimpleAudioEngine();
    return gInstance;
}

void SimpleAudioEngine::end() {
    // Pointers from getInstance and references from getCalls dangle after this.
    delete gInstance;
    gInstance = nullptr;
}

void SimpleAudioEngine::record(const char* op, const std::string& file, unsigned int id, bool loop) {
    if (_calls.size() >= kMaxCalls) {
        // Trimming in bulk keeps appends cheap: at 20000 entries the newest 10000 stay, and the
        // push below makes 10001.
        _calls.erase(_calls.begin(), _calls.end() - static_cast<std::ptrdiff_t>(kKeptCalls));
    }
    _calls.push_back(Call{op, file, id, loop});
}

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& file) {
    record("preloadBackgroundMusic", file);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    record("playBackgroundMusic", file, 0, loop);
    // The attempt is already logged; music that was playing carries on with its file and pause
    // flag untouched.
    if (!resolves(file)) return;
    _musicFile = file;
    _musicPlaying = true;
    _musicPaused = false;
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    // The call's loop field carries releaseData here. _musicFile is kept, so the last file can
    // still be read after a stop.
    record("stopBackgroundMusic", "", 0, releaseData);
    _musicPlaying = false;
    _musicPaused = false;
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    // Without music the flag stays off, so a later play never starts out paused.
    if (_musicPlaying) _musicPaused = true;
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    _musicPaused = false;
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    record("rewindBackgroundMusic");
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    // Only the call is logged, not the requested volume; read that through the getter.
    record("setBackgroundMusicVolume");
    _musicVolume = clampVolume(volume);
}

void SimpleAudioEngine::setEffectsVolume(float volume) {
    record("setEffectsVolume");
    _effectsVolume = clampVolume(volume);
}

unsigned int SimpleAudioEngine::playEffect(const std::string& file, bool loop, float, float, float) {
    // A failed lookup uses up no id, so successful plays are numbered without gaps from 1.
    unsigned int id = resolves(file) ? _nextEffectId++ : 0;
    record("playEffect", file, id, loop);
    return id;
}

void SimpleAudioEngine::pauseEffect(unsigned int id) {
    record("pauseEffect", "", id);
}

void SimpleAudioEngine::pauseAllEffects() {
    record("pauseAllEffects");
}

void SimpleAudioEngine::resumeEffect(unsigned int id) {
    record("resumeEffect", "", id);
}

void SimpleAudioEngine::resumeAllEffects() {
    record("resumeAllEffects");
}

void SimpleAudioEngine::stopEffect(unsigned int id) {
    record("stopEffect", "", id);
}

void SimpleAudioEngine::stopAllEffects() {
    record("stopAllEffects");
}

void SimpleAudioEngine::preloadEffect(const std::string& file) {
    record("preloadEffect", file);
}

void SimpleAudioEngine::unloadEffect(const std::string& file) {
    record("unloadEffect", file);
}

}  // namespace eng
