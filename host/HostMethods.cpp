// The host's static methods that native code calls directly, looked up at every call.
#include "host/HostMethods.h"

#include <deque>
#include <mutex>
#include <optional>

#include "engine/io/Log.h"
#include "host/MethodSignature.h"

namespace host {

namespace {

// Carries a direct call from its typed entry point to a registered method and back. The typed
// calls go through invoke, which looks the method up, records the attempt, checks the signature,
// runs the method and checks its result; invokeFor then unwraps the value or gives the fallback.
// The method table and the call record are shared by the whole process, each under its own lock.
// Neither lock is held while a method runs, so a method may itself define, remove or call methods
// here.
constexpr std::size_t kMaxRecordedCalls = 10000;

MethodTable& table() {
    // Created at the first use and never freed, so calls made while other static objects are being
    // destroyed still find it.
    static MethodTable* t = new MethodTable();
    return *t;
}

struct CallRecord {
    std::mutex mutex;
    std::deque<HostCall> calls;
};

CallRecord& record() {
    static CallRecord* r = new CallRecord();
    return *r;
}

void remember(HostCall call) {
    CallRecord& r = record();
    std::lock_guard<std::mutex> guard(r.mutex);
    // Makes room before adding, so the record never exceeds its bound: call 10001 pushes out call
    // 1.
    if (r.calls.size() >= kMaxRecordedCalls) r.calls.pop_front();
    r.calls.push_back(std::move(call));
}

// Runs the method when it exists and fits; nothing when it does not.
std::optional<HostResult> invoke(const std::string& classPath, const std::string& name,
                                 const std::string& signature, const HostArgs& args,
                                 MethodSignature::Kind expected) {
    MethodSignature form(signature);
    MethodTable::Method method = table().find(classPath, name, signature);
    // Recorded before the checks and the run, so refused calls appear too, and calls made by the
    // method itself come after it. The found flag only tells that the lookup succeeded; the
    // arguments may still be refused below.
    remember(HostCall{classPath, name, signature, args, static_cast<bool>(method)});
    // The expected kind ties the signature to the entry point: callStaticIntMethod with "()Z" is
    // refused even when such a method exists.
    if (!form.isValid() || form.result() != expected || !form.accepts(args)) {
        eng::log("host: call of %s.%s%s does not fit its signature", classPath.c_str(), name.c_str(),
                 signature.c_str());
        return std::nullopt;
    }
    // A method that is merely absent is not logged; only the record shows it.
    if (!method) return std::nullopt;
    HostResult result = method(args);
    // A method can return whichever alternative it likes, so its result is checked before anyone
    // unwraps it.
    if (!form.gives(result)) {
        eng::log("host: %s.%s%s gave a result of another kind", classPath.c_str(), name.c_str(),
                 signature.c_str());
        return std::nullopt;
    }
    return result;
}

template <class T>
T invokeFor(const std::string& classPath, const std::string& name, const std::string& signature,
            const HostArgs& args, MethodSignature::Kind expected, T fallback) {
    std::optional<HostResult> result = invoke(classPath, name, signature, args, expected);
    // std::get throws on another alternative. It cannot here as long as expected is the kind that
    // matches T, because invoke has checked the result against it.
    return result ? std::get<T>(*result) : fallback;
}

}  // namespace

bool HostMethods::define(const std::string& classPath, const std::string& name, const std::string& signature,
                         MethodTable::Method method) {
    return table().define(classPath, name, signature, std::move(method));
}

void HostMethods::remove(const std::string& classPath, const std::string& name,
                         const std::string& signature) {
    table().remove(classPath, name, signature);
}

void HostMethods::removeClass(const std::string& classPath) {
    table().removeClass(classPath);
}

void HostMethods::clear() {
    table().clear();
    // The table and the record are cleared under separate locks, so a call on another thread can
    // fall between the two steps.
    clearCalls();
}

bool HostMethods::exists(const std::string& classPath, const std::string& name,
                         const std::string& signature) {
    return table().contains(classPath, name, signature);
}

bool HostMethods::callStaticVoidMethod(const std::string& classPath, const std::string& name,
                                       const std::string& signature, const HostArgs& args) {
    // A void method that ran gives an optional holding monostate, which differs from the empty
    // optional of a refused call.
    return invoke(classPath, name, signature, args, MethodSignature::Kind::Void).has_value();
}

bool HostMethods::callStaticBooleanMethod(const std::string& classPath, const std::string& name,
                                          const std::string& signature, const HostArgs& args, bool fallback) {
    // The caller cannot tell a fallback from a method that returned the same value.
    return invokeFor<bool>(classPath, name, signature, args, MethodSignature::Kind::Boolean, fallback);
}

int HostMethods::callStaticIntMethod(const std::string& classPath, const std::string& name,
                                     const std::string& signature, const HostArgs& args, int fallback) {
    return invokeFor<int>(classPath, name, signature, args, MethodSignature::Kind::Int, fallback);
}

double HostMethods::callStaticDoubleMethod(const std::string& classPath, const std::string& name,
                                           const std::string& signature, const HostArgs& args,
                                           double fallback) {
    return invokeFor<double>(classPath, name, signature, args, MethodSignature::Kind::Double, fallback);
}

std::string HostMethods::callStaticStringMethod(const std::string& classPath, const std::string& name,
                                                const std::string& signature, const HostArgs& args,
                                                const std::string& fallback) {
    return invokeFor<std::string>(classPath, name, signature, args, MethodSignature::Kind::String, fallback);
}

std::vector<HostCall> HostMethods::calls() {
    CallRecord& r = record();
    std::lock_guard<std::mutex> guard(r.mutex);
    // Copied under the lock, so the caller can walk the list while new calls arrive.
    return std::vector<HostCall>(r.calls.begin(), r.calls.end());
}

std::size_t HostMethods::countCalls(const std::string& classPath, const std::string& name) {
    CallRecord& r = record();
    std::lock_guard<std::mutex> guard(r.mutex);
    std::size_t n = 0;
    // Each match adds 1. All signatures of the name count together, as do refused calls, but calls
    // already dropped from the record do not.
    for (const auto& call : r.calls) n += call.classPath == classPath && call.name == name;
    return n;
}

void HostMethods::clearCalls() {
    CallRecord& r = record();
    std::lock_guard<std::mutex> guard(r.mutex);
    r.calls.clear();
}

}  // namespace host
