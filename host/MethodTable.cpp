// A thread-safe table of callable methods keyed by class path, method name and type signature.
#include "host/MethodTable.h"

#include "host/MethodSignature.h"

namespace host {

// Maps the triple of class path, name and signature to a callable, with one mutex guarding each
// access. Signatures are checked here, before the lock is taken, so every stored method is
// callable and an empty result from find can only mean that the key is absent.
bool MethodTable::define(const std::string& classPath, const std::string& name, const std::string& signature,
                         Method method) {
    if (!method || !MethodSignature(signature).isValid()) return false;
    std::lock_guard<std::mutex> guard(_mutex);
    _methods[Key(classPath, name, signature)] = std::move(method);
    return true;
}

void MethodTable::remove(const std::string& classPath, const std::string& name,
                         const std::string& signature) {
    std::lock_guard<std::mutex> guard(_mutex);
    // Removes just this signature; overloads of the name stay, and an absent key changes nothing.
    _methods.erase(Key(classPath, name, signature));
}

void MethodTable::removeClass(const std::string& classPath) {
    std::lock_guard<std::mutex> guard(_mutex);
    for (auto it = _methods.begin(); it != _methods.end();) {
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
        it = std::get<0>(it->first) == classPath ? _methods.erase(it) : std::next(it);
    }
}

void MethodTable::clear() {
    std::lock_guard<std::mutex> guard(_mutex);
    _methods.clear();
}

bool MethodTable::contains(const std::string& classPath, const std::string& name,
                           const std::string& signature) const {
    std::lock_guard<std::mutex> guard(_mutex);
    return _methods.count(Key(classPath, name, signature)) != 0;
}

MethodTable::Method MethodTable::find(const std::string& classPath, const std::string& name,
                                      const std::string& signature) const {
    std::lock_guard<std::mutex> guard(_mutex);
    auto it = _methods.find(Key(classPath, name, signature));
    // Copied while the lock is held, so a method already handed out still runs after its entry is
    // removed or replaced.
    return it == _methods.end() ? Method() : it->second;
}

}  // namespace host
