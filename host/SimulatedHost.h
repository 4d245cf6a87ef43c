// The simulated host application layer: its classes, the messages it received and its scripted replies.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "host/HostAnswers.h"

namespace host {

// Everything here runs on the engine's main thread, except that a reply may be delivered from another thread.
class SimulatedHost {
public:
    enum class Delivery { MainThread, OtherThread };
    // A reply is delivered by the tick() that ends the given number of frames from now (at least one:
    // a host answers later, never inside the call that asked).
    struct Timing {
        int frames = 1;
        Delivery delivery = Delivery::MainThread;
    };
    struct Message {
        std::string text;
        std::string name;   // "" when the text was not a readable message
        eng::Value params;  // empty when the message had none
    };
    // Answers one message name; gets the message's params.
    using Responder = std::function<void(const eng::Value& params)>;

    // Defines every host class with its methods, binds the bridge's receiving method and the default replies,
    // and starts from fresh answers, an empty record and frame 0. Replaces an earlier installation.
    static void install();
    // Removes every host method, responder, record and pending reply: every direct call then finds nothing
    // and every message is dropped by the native side.
    static void uninstall();

    static HostAnswers& answers();
    static void setDefaultTiming(Timing timing);
    static Timing defaultTiming();

    // Replaces the answer to a message name; an empty responder makes the host keep quiet.
    static void onMessage(const std::string& name, Responder responder);

    // The texts the native side sent through the bridge, oldest first (a bounded number is kept).
    static std::vector<Message> messages();
    static std::vector<std::string> messageNames();
    static std::size_t countMessages(const std::string& name);
    // The params of the newest message of that name; empty when there was none.
    static eng::Value lastParams(const std::string& name);
    static void clearMessages();

    // Schedules a reply; with no timing the default one applies.
    static void reply(const std::string& name, const eng::Value& params = eng::Value());
    static void reply(const std::string& name, const eng::Value& params, Timing timing);
    // Schedules a raw text, delivered as it is (for malformed input).
    static void deliverText(const std::string& text, Timing timing);
    static std::size_t pendingReplies();

    // Ends one frame: delivers the replies that are due, in the order they were scheduled. A reply for
    // another thread is handed over from a thread of its own, which has finished when tick returns.
    static void tick();
    static long frame();

    // The host calling its native RkConfig.getKey; false when no native is bound.
    static bool callGetKey();

    // The receiving method of the bridge class; the native side reaches it through HostMethods.
    static void receive(const std::string& text);
};

}  // namespace host
