// The native functions that the host calls, registered by the native side as the host's loader would bind
// them.
#include "host/NativeMethods.h"

#include "engine/io/Log.h"
#include "host/MethodSignature.h"
#include "host/MethodTable.h"

namespace host {

namespace {

// Keeps one process-wide table of native functions, keyed by class path, name and signature, and
// runs them for the host. Registration wraps a native that gives no result so that it fits the
// table's result-giving method type; call() looks the entry up, checks the arguments and invokes
// it. The table is created on first use and never deleted, so it can still be used while static
// objects are being destroyed.
MethodTable& table() {
    static MethodTable* t = new MethodTable();
    return *t;
}

}  // namespace

bool NativeMethods::registerNative(const std::string& classPath, const std::string& name,
                                   const std::string& signature, Native native) {
    MethodSignature form(signature);
    // An empty std::function would throw when called, and the wrapper below can only return an
    // empty result, so both cases are refused before the table is touched.
    if (!native || !form.isValid() || form.result() != MethodSignature::Kind::Void) return false;
    return table().define(classPath, name, signature, [native](const HostArgs& args) {
        native(args);
        return HostResult();
    });
}

void NativeMethods::unregisterNative(const std::string& classPath, const std::string& name,
                                     const std::string& signature) {
    table().remove(classPath, name, signature);
}

void NativeMethods::clear() {
    table().clear();
}

bool NativeMethods::isBound(const std::string& classPath, const std::string& name,
                            const std::string& signature) {
    return table().contains(classPath, name, signature);
}

bool NativeMethods::call(const std::string& classPath, const std::string& name, const std::string& signature,
                         const HostArgs& args) {
    // The signature is part of the key: a native bound under another signature counts as not bound
    // here, and the arguments are never looked at.
    MethodTable::Method native = table().find(classPath, name, signature);
    if (!native) {
        eng::log("host: native %s.%s%s is not bound", classPath.c_str(), name.c_str(), signature.c_str());
        return false;
    }
    if (!MethodSignature(signature).accepts(args)) {
        eng::log("host: call of native %s.%s%s does not fit its signature", classPath.c_str(), name.c_str(),
                 signature.c_str());
        return false;
    }
    native(args);
    return true;
}

}  // namespace host
