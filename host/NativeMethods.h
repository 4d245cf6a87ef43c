// The native functions that the host calls, registered by the native side as the host's loader would bind
// them.
#pragma once

#include <functional>
#include <string>

#include "host/HostTypes.h"

namespace host {

class NativeMethods {
public:
    using Native = std::function<void(const HostArgs&)>;

    // Binds a native method of a host class; its signature must give no result ("...V").
    // False, and nothing bound, otherwise.
    static bool registerNative(const std::string& classPath, const std::string& name,
                               const std::string& signature, Native native);
    static void unregisterNative(const std::string& classPath, const std::string& name,
                                 const std::string& signature);
    static void clear();
    static bool isBound(const std::string& classPath, const std::string& name, const std::string& signature);

    // Calls the native from the current thread; false (nothing called) when it is not bound or the
    // arguments do not fit its signature.
    static bool call(const std::string& classPath, const std::string& name, const std::string& signature,
                     const HostArgs& args);
};

}  // namespace host
