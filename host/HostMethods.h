// The host's static methods that native code calls directly, looked up at every call.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/HostTypes.h"
#include "host/MethodTable.h"

namespace host {

// One direct call as the host saw it; found is false when no method answered it.
struct HostCall {
    std::string classPath;
    std::string name;
    std::string signature;
    HostArgs args;
    bool found = false;
};

// Class paths use '/' ("com/tarvik/lib/RkUtils"); signatures use the host's notation
// ("(Ljava/lang/String;)Z"). A call finds its method by class, name and exact signature. A missing method,
// arguments that do not fit the signature, or a result of another kind make the call do nothing and give the
// caller's fallback.
class HostMethods {
public:
    static bool define(const std::string& classPath, const std::string& name, const std::string& signature,
                       MethodTable::Method method);
    static void remove(const std::string& classPath, const std::string& name, const std::string& signature);
    static void removeClass(const std::string& classPath);
    // Removes every method and forgets the call record.
    static void clear();
    static bool exists(const std::string& classPath, const std::string& name, const std::string& signature);

    // True when a method ran.
    static bool callStaticVoidMethod(const std::string& classPath, const std::string& name,
                                     const std::string& signature, const HostArgs& args = {});
    static bool callStaticBooleanMethod(const std::string& classPath, const std::string& name,
                                        const std::string& signature, const HostArgs& args, bool fallback);
    static int callStaticIntMethod(const std::string& classPath, const std::string& name,
                                   const std::string& signature, const HostArgs& args, int fallback);
    static double callStaticDoubleMethod(const std::string& classPath, const std::string& name,
                                         const std::string& signature, const HostArgs& args, double fallback);
    static std::string callStaticStringMethod(const std::string& classPath, const std::string& name,
                                              const std::string& signature, const HostArgs& args,
                                              const std::string& fallback);

    // The newest calls in order (the record keeps a bounded number).
    static std::vector<HostCall> calls();
    static std::size_t countCalls(const std::string& classPath, const std::string& name);
    static void clearCalls();
};

}  // namespace host
