// A pointer to a node that does not keep it alive and turns null when the node is destroyed.
#include "engine/scene/WeakNodePtr.h"

#include "engine/scene/Node.h"

namespace eng {

void WeakNodePtr::reset(Node* node) {
    if (node == _node) return;
    if (_node) _node->forgetWeakPointer(this);
    _node = node;
    if (_node) _node->_weakPointers.push_back(this);
}

}  // namespace eng
