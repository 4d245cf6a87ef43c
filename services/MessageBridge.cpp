// The host message channel: outgoing messages, the registry of reply handlers and the incoming entry.
#include "services/MessageBridge.h"

#include <cstdio>
#include <mutex>

#include "engine/base/MainQueue.h"
#include "engine/base/RefContainers.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "host/HostClasses.h"
#include "host/HostMethods.h"
#include "host/NativeMethods.h"
#include "services/MessageJson.h"

namespace {

// The entry keeps its target alive: a reply may come after the node has left the scene.
struct Entry {
    // Adding and removing match group and name together; dispatch matches the name alone.
    std::string group;
    std::string name;
    MessageBridge::Handler handler;
    eng::RefPtr<eng::Node> target;
};

// Game code uses the registry from the main thread only; the lock keeps a stray caller from
// corrupting it, and handlers always run outside it.
struct Registry {
    std::mutex mutex;
    std::vector<Entry> entries;
};

// The registry is allocated once and never deleted, so code that runs during static destruction at
// exit can still use it.
Registry& registry() {
    static Registry* r = new Registry();
    return *r;
}

// The moved entry takes the removed one's place, so the order of the others changes. The removed entry is
// handed back so that its target is released outside the registry's lock.
Entry swapRemove(std::vector<Entry>& entries, std::size_t index) {
    // With entries A, B, C, removing index 0 moves C into the gap and leaves C, B. The caller must
    // hold the lock and pass an index below the size.
    Entry removed = std::move(entries[index]);
    // When the last entry is the one removed, there is nothing to move, and the test avoids moving
    // it onto itself.
    if (index + 1 != entries.size()) entries[index] = std::move(entries.back());
    entries.pop_back();
    return removed;
}

// Callers run this before they take the registry's lock, so the binding never happens under it.
void ensureNatives() {
    static std::once_flag once;
    std::call_once(once, [] { MessageBridge::registerNatives(); });
}

// Finds the handler under the lock and runs it after the lock is released. The mutex is not
// recursive, so a handler that calls addHandler or removeHandler would otherwise deadlock. The
// copies keep the function and its node alive even if the handler removes its own entry.
void dispatch(const std::string& name, const eng::Value& params) {
    MessageBridge::Handler handler;
    eng::RefPtr<eng::Node> target;
    {
        std::lock_guard<std::mutex> guard(registry().mutex);
        // The first entry with the name wins whatever its group, so two groups listening to one
        // name do not both get the reply.
        for (const auto& entry : registry().entries) {
            if (entry.name == name) {
                handler = entry.handler;
                target = entry.target;
                break;
            }
        }
    }
    if (!handler) return;
    eng::log("function name %s", name.c_str());
    handler(target.get(), params);
    eng::log("chua rash %s", name.c_str());
}

}  // namespace

void MessageBridge::send(const std::string& name, const eng::Value& value) {
    ensureNatives();
    if (name.empty()) return;
    if (!host::HostMethods::exists(host::kBridgeClass, host::kBridgeReceive, host::kSigStringToVoid)) return;
    std::string text = MessageJson::messageText(name, value);
    // A name that is not valid UTF-8 ends here, as messageText returns an empty text for it.
    if (text.empty()) return;
    host::HostMethods::callStaticVoidMethod(host::kBridgeClass, host::kBridgeReceive, host::kSigStringToVoid,
                                            {text});
}

void MessageBridge::addHandler(const std::string& group, const std::string& name, Handler handler,
                               eng::Node* target) {
    ensureNatives();
    // Declared before the guard, so it is destroyed after the guard: the old handler and node are
    // released once the mutex is free. Swapping the two declarations would run their destructors
    // under the lock.
    Entry replaced;
    std::lock_guard<std::mutex> guard(registry().mutex);
    auto& entries = registry().entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name == name && entries[i].group == group) {
            replaced = swapRemove(entries, i);
            break;
        }
    }
    // The new entry goes to the back even when it replaces one: adding A again to A, B, C gives C,
    // B, A.
    entries.push_back(Entry{group, name, std::move(handler), target});
}

void MessageBridge::removeHandler(const std::string& group, const std::string& name) {
    Entry removed;
    std::lock_guard<std::mutex> guard(registry().mutex);
    auto& entries = registry().entries;
    // The test compares before it decrements, so an empty registry ends the loop at once. One
    // match is enough, since addHandler keeps each pair of group and name unique.
    for (std::size_t i = entries.size(); i-- > 0;) {
        if (entries[i].group == group && entries[i].name == name) {
            removed = swapRemove(entries, i);
            return;
        }
    }
}

void MessageBridge::reset() {
    ensureNatives();
    // The swap empties the registry under the lock, and the old entries are destroyed after the
    // guard has gone.
    std::vector<Entry> dropped;
    std::lock_guard<std::mutex> guard(registry().mutex);
    dropped.swap(registry().entries);
}

void MessageBridge::receive(const std::string& text) {
    std::string name;
    eng::Value params;
    std::string error;
    switch (MessageJson::readMessage(text, name, params, error)) {
        case MessageJson::Read::Malformed:
            std::fputs(error.c_str(), stderr);
            return;
        case MessageJson::Read::Unnamed:
            return;
        case MessageJson::Read::Message:
            break;
    }
    if (eng::MainQueue::isMainThread()) {
        dispatch(name, params);
    } else {
        // The task owns copies because the locals here are gone when it runs. The handler is
        // looked up at that point, so registrations changed in the meantime count.
        eng::MainQueue::post([name, params] { dispatch(name, params); });
    }
}

void MessageBridge::registerNatives() {
    host::NativeMethods::registerNative(
        host::kBridgeClass, host::kBridgeIncoming, host::kSigStringToVoid,
        [](const host::HostArgs& args) { receive(std::get<std::string>(args[0])); });
    host::NativeMethods::registerNative(host::kConfigClass, host::kConfigGetKey, host::kSigVoid,
                                        [](const host::HostArgs&) { Java_com_tarvik_lib_RkConfig_getKey(); });
}

std::vector<MessageBridge::Registration> MessageBridge::registrations() {
    std::lock_guard<std::mutex> guard(registry().mutex);
    std::vector<Registration> out;
    for (const auto& entry : registry().entries) out.push_back(Registration{entry.group, entry.name});
    return out;
}

extern "C" void Java_com_tarvik_lib_RkConfig_getKey() {}
