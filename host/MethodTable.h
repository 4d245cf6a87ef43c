// A thread-safe table of callable methods keyed by class path, method name and type signature.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "host/HostTypes.h"

namespace host {

class MethodTable {
public:
    using Method = std::function<HostResult(const HostArgs&)>;

    // False, and nothing defined, for an empty method or a signature the host does not model.
    // A later definition under the same key replaces the earlier one.
    bool define(const std::string& classPath, const std::string& name, const std::string& signature,
                Method method);
    void remove(const std::string& classPath, const std::string& name, const std::string& signature);
    void removeClass(const std::string& classPath);
    void clear();
    bool contains(const std::string& classPath, const std::string& name, const std::string& signature) const;
    // A copy of the method, so that it runs outside the table's lock; empty when there is none.
    Method find(const std::string& classPath, const std::string& name, const std::string& signature) const;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    mutable std::mutex _mutex;
    std::map<Key, Method> _methods;
};

}  // namespace host
