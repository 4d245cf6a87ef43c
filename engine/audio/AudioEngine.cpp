// The recording audio engine: play states in memory, a bounded call record, no decoding. Names are kept
// once each (with whether they resolved), and plays and calls refer to them, so steady play allocates
// nothing.
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "engine/io/FileUtils.h"

namespace eng {

namespace {

// Tracks which sounds count as playing and logs the play and control calls, without producing
// sound. A play looks up its name, checks that the file resolves, makes room and then becomes an
// Instance, which later calls find by id. All of it lives in one State shared without a lock, so
// calls must not overlap across threads.
constexpr std::size_t kMaxCalls = 20000;
// Trimming to half the limit means the costly erase at the front happens once per 10000 calls, not
// on each one.
constexpr std::size_t kKeptCalls = 10000;

// A file name as given, and the FileUtils lookup generation in which it last resolved (0: it did not).
struct Name {
    std::string text;
    unsigned resolvedIn = 0;
};

struct Instance {
    int id = AudioEngine::INVALID_AUDIO_ID;
    // Points into State::names; plays of the same file share the pointer.
    const Name* file = nullptr;
    bool loop = false;
    float volume = 1;
    bool paused = false;
};

// One call as recorded; expanded into an AudioEngine::Call when the record is read.
struct PackedCall {
    // Only the pointer is kept, so it must be a string that lives on, such as the literals passed
    // to record.
    const char* op = "";
    int id = AudioEngine::INVALID_AUDIO_ID;
    const Name* file = nullptr;
    bool loop = false;
    float volume = 0;
    double time = 0;
};

struct State {
    State() {
        instances.reserve(AudioEngine::kMaxInstances);
        calls.reserve(kMaxCalls);
    }
    int nextId = 1;
    std::vector<Instance> instances;  // ordered by id, so the oldest comes first
    std::deque<Name> names;           // a deque never moves what it holds: the views below stay valid
    // The keys view Name::text, so a name's text must not change once entered.
    std::unordered_map<std::string_view, Name*> byName;
    std::vector<PackedCall> calls;
    std::size_t firstCall = 0;  // the sequence number of calls.front(), counted over the process
    std::vector<AudioEngine::Call> expanded;
    std::size_t firstExpanded = 0;  // the sequence number of expanded.front()
    std::function<double()> now;
};

State& state() {
    // Never deleted, so it can still be used while other static objects are destroyed.
    static State* s = new State();
    return *s;
}

float clampVolume(float v) {
    // 1.5 becomes 1. NaN becomes 0, because std::max returns its first argument when the
    // comparison fails.
    return std::min(1.0f, std::max(0.0f, v));
}

Name* nameOf(std::string_view file) {
    State& s = state();
    auto it = s.byName.find(file);
    if (it != s.byName.end()) return it->second;
    Name& name = s.names.emplace_back();
    name.text.assign(file.data(), file.size());
    // The key views the stored copy and not the argument, whose buffer may be gone after the call.
    s.byName.emplace(std::string_view(name.text), &name);
    return &name;
}

bool resolves(Name& name) {
    const FileUtils* files = FileUtils::getInstance();
    const unsigned generation = files->getLookupGeneration();
    // A success counts only within its generation, while a failure is looked up again each time.
    // As 0 marks failure, a generation must not be 0.
    if (name.resolvedIn == generation) return true;
    name.resolvedIn = files->fullPathForFilename(name.text).empty() ? 0 : generation;
    return name.resolvedIn != 0;
}

void record(const char* op, int id, const Name* file = nullptr, bool loop = false, float volume = 0) {
    State& s = state();
    if (s.calls.size() >= kMaxCalls) {
        const std::size_t dropped = s.calls.size() - kKeptCalls;
        s.calls.erase(s.calls.begin(), s.calls.begin() + static_cast<std::ptrdiff_t>(dropped));
        // Keeps calls[n] at sequence number firstCall + n, which getCalls relies on.
        s.firstCall += dropped;
    }
    s.calls.push_back(PackedCall{op, id, file, loop, volume, s.now ? s.now() : 0});
}

std::vector<Instance>::iterator findInstance(int id) {
    auto& instances = state().instances;
    // Binary search works because ids only grow, new instances go to the end and erasing keeps the
    // order.
    auto it = std::lower_bound(instances.begin(), instances.end(), id,
                               [](const Instance& instance, int wanted) { return instance.id < wanted; });
    return it != instances.end() && it->id == id ? it : instances.end();
}

Instance* find(int id) {
    auto it = findInstance(id);
    return it == state().instances.end() ? nullptr : &*it;
}

void makeRoom() {
    auto& instances = state().instances;
    if (instances.size() < AudioEngine::kMaxInstances) return;
    // The oldest sound that does not loop gives way; when all of them loop, the oldest loop does.
    // Its id is then unknown to later calls.
    auto oldest = std::find_if(instances.begin(), instances.end(), [](const Instance& i) { return !i.loop; });
    instances.erase(oldest == instances.end() ? instances.begin() : oldest);
}

}  // namespace

int AudioEngine::play2d(std::string_view file, bool loop, float volume) {
    float v = clampVolume(volume);
    Name* name = nameOf(file);
    if (!resolves(*name)) {
        // A failed play is recorded too, and returns before makeRoom so that it pushes out no
        // other sound.
        record("play2d", INVALID_AUDIO_ID, name, loop, v);
        return INVALID_AUDIO_ID;
    }
    makeRoom();
    int id = state().nextId++;
    state().instances.push_back(Instance{id, name, loop, v, false});
    record("play2d", id, name, loop, v);
    return id;
}

// An unknown id is recorded but changes nothing; the same holds for the other calls that take an
// id and record.
void AudioEngine::stop(int id) {
    record("stop", id);
    auto it = findInstance(id);
    if (it != state().instances.end()) state().instances.erase(it);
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
    for (Instance& i : state().instances) i.paused = true;
}

void AudioEngine::resumeAll() {
    record("resumeAll", INVALID_AUDIO_ID);
    for (Instance& i : state().instances) i.paused = false;
}

void AudioEngine::setVolume(int id, float volume) {
    float v = clampVolume(volume);
    record("setVolume", id, nullptr, false, v);
    if (Instance* i = find(id)) i->volume = v;
}

float AudioEngine::getVolume(int id) {
    Instance* i = find(id);
    // An unknown id reads as full volume.
    return i ? i->volume : 1.0f;
}

void AudioEngine::setLoop(int id, bool loop) {
    record("setLoop", id, nullptr, loop);
    if (Instance* i = find(id)) i->loop = loop;
}

bool AudioEngine::isLoop(int id) {
    Instance* i = find(id);
    return i && i->loop;
}

AudioEngine::AudioState AudioEngine::getState(int id) {
    Instance* i = find(id);
    // Instances do not end by themselves, so this means the id was stopped, uncached, pushed out
    // or never given.
    if (!i) return AudioState::ERROR;
    return i->paused ? AudioState::PAUSED : AudioState::PLAYING;
}

std::size_t AudioEngine::getPlayingAudioCount() {
    // Paused instances count too.
    return state().instances.size();
}

void AudioEngine::preload(const std::string& file) {
    record("preload", INVALID_AUDIO_ID, nameOf(file));
}

void AudioEngine::uncache(const std::string& file) {
    const Name* name = nameOf(file);
    record("uncache", INVALID_AUDIO_ID, name);
    auto& instances = state().instances;
    // Each text has a single Name, so comparing pointers finds the plays of this file. The Name
    // itself stays, because recorded calls still point to it.
    instances.erase(std::remove_if(instances.begin(), instances.end(),
                                   [name](const Instance& i) { return i.file == name; }),
                    instances.end());
}

void AudioEngine::uncacheAll() {
    record("uncacheAll", INVALID_AUDIO_ID);
    state().instances.clear();
}

// Returns a shared vector that later getCalls and clearCalls change in place, so copy what must
// outlast them.
const std::vector<AudioEngine::Call>& AudioEngine::getCalls() {
    State& s = state();
    // Drop what the record dropped since the last read, then expand what it gained.
    const std::size_t dropped = std::min(s.firstCall - s.firstExpanded, s.expanded.size());
    // If 20000 calls were read and one more is recorded, firstCall becomes 10000: 10000 entries go
    // here and the loop adds one. The min above covers a record that has dropped more than was
    // expanded.
    s.expanded.erase(s.expanded.begin(), s.expanded.begin() + static_cast<std::ptrdiff_t>(dropped));
    s.firstExpanded = s.firstCall;
    for (std::size_t n = s.expanded.size(); n < s.calls.size(); ++n) {
        const PackedCall& packed = s.calls[n];
        Call call;
        call.op = packed.op;
        call.id = packed.id;
        if (packed.file) call.file = packed.file->text;
        call.loop = packed.loop;
        call.volume = packed.volume;
        call.time = packed.time;
        s.expanded.push_back(std::move(call));
    }
    return s.expanded;
}

void AudioEngine::clearCalls() {
    State& s = state();
    // Sequence numbers run on across a clear, keeping both counters in step.
    s.firstCall += s.calls.size();
    s.calls.clear();
    s.expanded.clear();
    s.firstExpanded = s.firstCall;
}

void AudioEngine::setTimeSource(std::function<double()> now) {
    state().now = std::move(now);
}

// Names and nextId are kept, so an id from before is not given out again.
void AudioEngine::end() {
    State& s = state();
    s.instances.clear();
    clearCalls();
    s.now = nullptr;
}

}  // namespace eng
