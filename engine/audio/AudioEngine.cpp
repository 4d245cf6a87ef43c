// The recording audio engine: play states in memory, a bounded call record, no decoding.
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <map>

#include "engine/io/FileUtils.h"

namespace eng {

namespace {

constexpr std::size_t kMaxCalls = 20000;
constexpr std::size_t kKeptCalls = 10000;

struct Instance {
    std::string file;
    bool loop = false;
    float volume = 1;
    bool paused = false;
};

struct State {
    int nextId = 1;
    std::map<int, Instance> instances;  // ordered by id, so the oldest comes first
    std::vector<AudioEngine::Call> calls;
    std::function<double()> now;
};

State& state() {
    static State* s = new State();
    return *s;
}

float clampVolume(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

void record(const char* op, int id, const std::string& file = "", bool loop = false, float volume = 0) {
    State& s = state();
    if (s.calls.size() >= kMaxCalls) {
        s.calls.erase(s.calls.begin(), s.calls.end() - static_cast<std::ptrdiff_t>(kKeptCalls));
    }
    AudioEngine::Call call;
    call.op = op;
    call.id = id;
    call.file = file;
    call.loop = loop;
    call.volume = volume;
    call.time = s.now ? s.now() : 0;
    s.calls.push_back(std::move(call));
}

Instance* find(int id) {
    auto it = state().instances.find(id);
    return it == state().instances.end() ? nullptr : &it->second;
}

void makeRoom() {
    auto& instances = state().instances;
    if (instances.size() < AudioEngine::kMaxInstances) return;
    auto oldest =
        std::find_if(instances.begin(), instances.end(), [](const auto& kv) { return !kv.second.loop; });
    instances.erase(oldest == instances.end() ? instances.begin() : oldest);
}

}  // namespace

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
    float v = clampVolume(volume);
    if (FileUtils::getInstance()->fullPathForFilename(file).empty()) {
        record("play2d", INVALID_AUDIO_ID, file, loop, v);
        return INVALID_AUDIO_ID;
    }
    makeRoom();
    int id = state().nextId++;
    state().instances[id] = Instance{file, loop, v, false};
    record("play2d", id, file, loop, v);
    return id;
}

void AudioEngine::stop(int id) {
    record("stop", id);
    state().instances.erase(id);
}

void AudioEngine::stopAll() {
    record("stopAll", INVALID_AUDIO_ID);
    state().instances.clear();
}

void AudioEngine::pause(int id) {
    record("pause", id);
    if (Instance* i = find(id)) i->paused = true;
}

void AudioEngine::resume(int id) {
    record("resume", id);
    if (Instance* i = find(id)) i->paused = false;
}

void AudioEngine::pauseAll() {
    record("pauseAll", INVALID_AUDIO_ID);
    for (auto& kv : state().instances) kv.second.paused = true;
}

void AudioEngine::resumeAll() {
    record("resumeAll", INVALID_AUDIO_ID);
    for (auto& kv : state().instances) kv.second.paused = false;
}

void AudioEngine::setVolume(int id, float volume) {
    float v = clampVolume(volume);
    record("setVolume", id, "", false, v);
    if (Instance* i = find(id)) i->volume = v;
}

float AudioEngine::getVolume(int id) {
    Instance* i = find(id);
    return i ? i->volume : 1.0f;
}

void AudioEngine::setLoop(int id, bool loop) {
    record("setLoop", id, "", loop);
    if (Instance* i = find(id)) i->loop = loop;
}

bool AudioEngine::isLoop(int id) {
    Instance* i = find(id);
    return i && i->loop;
}

AudioEngine::AudioState AudioEngine::getState(int id) {
    Instance* i = find(id);
    if (!i) return AudioState::ERROR;
    return i->paused ? AudioState::PAUSED : AudioState::PLAYING;
}

std::size_t AudioEngine::getPlayingAudioCount() {
    return state().instances.size();
}

void AudioEngine::preload(const std::string& file) {
    record("preload", INVALID_AUDIO_ID, file);
}

void AudioEngine::uncache(const std::string& file) {
    record("uncache", INVALID_AUDIO_ID, file);
    auto& instances = state().instances;
    for (auto it = instances.begin(); it != instances.end();) {
        it = it->second.file == file ? instances.erase(it) : std::next(it);
    }
}

void AudioEngine::uncacheAll() {
    record("uncacheAll", INVALID_AUDIO_ID);
    state().instances.clear();
}

const std::vector<AudioEngine::Call>& AudioEngine::getCalls() {
    return state().calls;
}

void AudioEngine::clearCalls() {
    state().calls.clear();
}

void AudioEngine::setTimeSource(std::function<double()> now) {
    state().now = std::move(now);
}

void AudioEngine::end() {
    State& s = state();
    s.instances.clear();
    s.calls.clear();
    s.now = nullptr;
}

}  // namespace eng
