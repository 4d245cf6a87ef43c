// The simulated host application layer: its classes, the messages it received and its scripted replies.
#include "host/SimulatedHost.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "host/HostClasses.h"
#include "host/HostDefaults.h"
#include "host/HostJson.h"
#include "host/HostMethods.h"
#include "host/NativeMethods.h"

namespace host {

namespace {

// Plays the host's side of the bridge: receive() records each incoming text and runs the responder
// set for its name, and replies wait in a queue until tick() passes them to the native side. All
// of it shares one State, whose mutex is released before a responder or a native runs, because
// these may call back into this class. Call install() first, then tick() once per frame; without
// ticks no reply arrives. The constant bounds the record of messages.
constexpr std::size_t kMaxRecordedMessages = 10000;

struct PendingReply {
    // An absolute frame number, not a delay: scheduled at frame 5 with 2 frames to wait, it is 7,
    // and the tick that raises the counter to 7 delivers it.
    long due;
    std::string text;
    SimulatedHost::Delivery delivery;
};

struct State {
    std::mutex mutex;
    HostAnswers answers;
    SimulatedHost::Timing timing;
    std::map<std::string, SimulatedHost::Responder> responders;
    std::deque<SimulatedHost::Message> messages;
    std::vector<PendingReply> pending;
    long frame = 0;
};

// Allocated once and never deleted, so other static objects may still reach it while they are
// destroyed.
State& state() {
    static State* s = new State();
    return *s;
}

// The result of the call is dropped: a text that finds no bound native is logged there and lost,
// not queued again.
void handToNative(const std::string& text) {
    NativeMethods::call(kBridgeClass, kBridgeIncoming, kSigStringToVoid, {text});
}

}  // namespace

// uninstall() has to come first, since it empties the method table and the responders that the
// later steps fill.
void SimulatedHost::install() {
    uninstall();
    HostDefaults::defineClasses();
    HostMethods::define(kBridgeClass, kBridgeReceive, kSigStringToVoid, [](const HostArgs& args) {
        // Takes the first argument as a string without a check of its own, relying on the
        // one-string signature it is defined under.
        receive(std::get<std::string>(args[0]));
        return HostResult();
    });
    HostDefaults::defineResponders();
}

void SimulatedHost::uninstall() {
    HostMethods::clear();
    State& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.answers = HostAnswers();
    s.timing = Timing();
    s.responders.clear();
    s.messages.clear();
    // Due frames are absolute, so the queue is emptied together with the counter's return to 0; a
    // reply kept with due 12 would wait for frame 12 all over again.
    s.pending.clear();
    s.frame = 0;
}

// The reference stays valid across install() and uninstall(), which assign fresh answers to this
// same object.
HostAnswers& SimulatedHost::answers() {
    return state().answers;
}

void SimulatedHost::setDefaultTiming(Timing timing) {
    std::lock_guard<std::mutex> guard(state().mutex);
    state().timing = timing;
}

SimulatedHost::Timing SimulatedHost::defaultTiming() {
    std::lock_guard<std::mutex> guard(state().mutex);
    return state().timing;
}

// A responder stored under "" gets the texts that could not be read, because receive() gives those
// an empty name.
void SimulatedHost::onMessage(const std::string& name, Responder responder) {
    std::lock_guard<std::mutex> guard(state().mutex);
    state().responders[name] = std::move(responder);
}

std::vector<SimulatedHost::Message> SimulatedHost::messages() {
    std::lock_guard<std::mutex> guard(state().mutex);
    return std::vector<Message>(state().messages.begin(), state().messages.end());
}

std::vector<std::string> SimulatedHost::messageNames() {
    std::vector<std::string> names;
    for (const auto& message : messages()) names.push_back(message.name);
    return names;
}

std::size_t SimulatedHost::countMessages(const std::string& name) {
    std::lock_guard<std::mutex> guard(state().mutex);
    return static_cast<std::size_t>(std::count_if(state().messages.begin(), state().messages.end(),
                                                  [&](const Message& m) { return m.name == name; }));
}

// Searches from the back, so the newest match wins. An empty value can also mean that the message
// had no params; countMessages() tells the two apart.
eng::Value SimulatedHost::lastParams(const std::string& name) {
    std::lock_guard<std::mutex> guard(state().mutex);
    for (auto it = state().messages.rbegin(); it != state().messages.rend(); ++it) {
        if (it->name == name) return it->params;
    }
    return eng::Value();
}

void SimulatedHost::clearMessages() {
    std::lock_guard<std::mutex> guard(state().mutex);
    state().messages.clear();
}

// The default timing is read now, so a later setDefaultTiming() does not move replies already
// scheduled.
void SimulatedHost::reply(const std::string& name, const eng::Value& params) {
    reply(name, params, defaultTiming());
}

void SimulatedHost::reply(const std::string& name, const eng::Value& params, Timing timing) {
    deliverText(HostJson::messageText(name, params), timing);
}

void SimulatedHost::deliverText(const std::string& text, Timing timing) {
    std::lock_guard<std::mutex> guard(state().mutex);
    State& s = state();
    // Zero or negative frames count as 1: at frame 5 the due frame is 6, so even a reply scheduled
    // during a tick's deliveries waits for the next tick.
    s.pending.push_back(PendingReply{s.frame + std::max(1, timing.frames), text, timing.delivery});
}

std::size_t SimulatedHost::pendingReplies() {
    std::lock_guard<std::mutex> guard(state().mutex);
    return state().pending.size();
}

// Due replies are moved out under the lock and delivered after it is released: a native may send a
// message in answer, which ends in receive() and locks the same mutex.
void SimulatedHost::tick() {
    std::vector<PendingReply> due;
    {
        std::lock_guard<std::mutex> guard(state().mutex);
        State& s = state();
        ++s.frame;
        // The stable partition keeps the scheduling order on both sides: at frame 4, dues 4, 6, 4
        // become 4, 4, 6; the first two are delivered and the 6 stays.
        auto split = std::stable_partition(s.pending.begin(), s.pending.end(),
                                           [&](const PendingReply& r) { return r.due <= s.frame; });
        due.assign(std::make_move_iterator(s.pending.begin()), std::make_move_iterator(split));
        s.pending.erase(s.pending.begin(), split);
    }
    for (const auto& r : due) {
        if (r.delivery == Delivery::MainThread) {
            handToNative(r.text);
        } else {
            std::thread worker(handToNative, r.text);
            // Joining at once keeps the deliveries in order and one at a time, although the native
            // sees a different thread.
            worker.join();
        }
    }
}

long SimulatedHost::frame() {
    std::lock_guard<std::mutex> guard(state().mutex);
    return state().frame;
}

bool SimulatedHost::callGetKey() {
    return NativeMethods::call(kConfigClass, kConfigGetKey, kSigVoid, {});
}

void SimulatedHost::receive(const std::string& text) {
    Message message{text, "", eng::Value()};
    // The name is cleared in case reading failed halfway; the raw text is recorded all the same.
    if (!HostJson::readMessage(text, message.name, message.params)) message.name.clear();
    Responder responder;
    {
        std::lock_guard<std::mutex> guard(state().mutex);
        State& s = state();
        // Dropping the oldest first keeps the record at 10000 at most, so countMessages() counts
        // only what is still kept.
        if (s.messages.size() >= kMaxRecordedMessages) s.messages.pop_front();
        s.messages.push_back(message);
        auto it = s.responders.find(message.name);
        if (it != s.responders.end()) responder = it->second;
    }
    // Runs on a copy with the lock released, so the responder may call reply() or even replace
    // itself through onMessage(). Its message is already in the record.
    if (responder) responder(message.params);
}

}  // namespace host
