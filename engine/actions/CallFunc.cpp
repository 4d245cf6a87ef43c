// Calls a function once.
#include "engine/actions/CallFunc.h"

#include <new>

#include "engine/scene/Creation.h"

namespace eng {

// Wraps a function as an action: create refuses an empty one, so update calls it unchecked, and
// clone and reverse both wrap the same function again.
CallFunc* CallFunc::create(const std::function<void()>& function) {
    return finishCreation(new (std::nothrow) CallFunc(), [&function](CallFunc* a) {
        a->_function = function;
        return static_cast<bool>(function);
    });
}

CallFunc* CallFunc::clone() const {
    return create(_function);
}

CallFunc* CallFunc::reverse() const {
    return create(_function);
}

void CallFunc::update(float) {
    _function();
}

}  // namespace eng
