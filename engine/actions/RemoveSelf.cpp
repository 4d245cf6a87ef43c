// Removes its node from the node's parent.
#include "engine/actions/RemoveSelf.h"

#include <new>

#include "engine/scene/Creation.h"
#include "engine/scene/Node.h"

namespace eng {

// Takes the target out of its parent on update, passing on the stored clean-up flag. A removal has
// no opposite, so reverse returns an equal action, which lets a Sequence or Spawn that holds one
// still be reversed.
RemoveSelf* RemoveSelf::create(bool cleanup) {
    return finishCreation(new (std::nothrow) RemoveSelf(),
                          [cleanup](RemoveSelf* a) { return a->init(cleanup); });
}

bool RemoveSelf::init(bool cleanup) {
    _cleanup = cleanup;
    return true;
}

RemoveSelf* RemoveSelf::clone() const {
    return create(_cleanup);
}

RemoveSelf* RemoveSelf::reverse() const {
    return create(_cleanup);
}

void RemoveSelf::update(float) {
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

}  // namespace eng
