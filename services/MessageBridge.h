// The host message channel: outgoing messages, the registry of reply handlers and the incoming entry.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace eng {
class Node;
}

class MessageBridge {
public:
    using Handler = std::function<void(eng::Node*, const eng::Value&)>;
    struct Registration {
        std::string group;
        std::string name;
    };

    // Sends one message to the host's receiving method; an empty name, or a host without that method,
    // sends nothing. An empty value (or one with no JSON form) leaves the params out.
    static void send(const std::string& name, const eng::Value& value = eng::Value::Null);
    // Registers a reply handler; an earlier entry of the same group and name gives up its place.
    static void addHandler(const std::string& group, const std::string& name, Handler handler,
                           eng::Node* target = nullptr);
    static void removeHandler(const std::string& group, const std::string& name);
    static void reset();

    // The incoming entry, called by the host on any thread with one message text. The reply goes to the
    // first handler registered under its name, on the engine's main thread: at once when the text
    // arrives there, else through the main-thread queue at the start of the next frame.
    static void receive(const std::string& text);
    // Binds the incoming entry and the RkConfig native to the host; the operations above do it on first use.
    static void registerNatives();

    // The registrations, front first.
    static std::vector<Registration> registrations();
};

// The host's RkConfig.getKey: does nothing and returns at once, without a result.
extern "C" void Java_com_tarvik_lib_RkConfig_getKey();
