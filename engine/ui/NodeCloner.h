// Deep copies of the plain nodes that live inside widget trees (nodes, sprites, colour layers).
#pragma once

#include "engine/scene/Node.h"

namespace eng {
namespace ui {

class NodeCloner {
public:
    // A copy of the node and its subtree: widgets through Widget::clone, sprites with their picture,
    // colour layers with their fill, anything else as a plain node with the same properties and children.
    // Callbacks, user objects, listeners and actions are not copied. Autoreleased; nullptr for nullptr.
    static Node* clone(const Node* node);
    // Name, tag, z-order, geometry, visibility, colour and opacity of `from` onto `to`.
    static void copyNodeProperties(const Node* from, Node* to);
    // Appends copies of the children of `from` to `to` (through Node::addChild, with their z-orders).
    static void cloneChildren(const Node* from, Node* to);
};

}  // namespace ui
}  // namespace eng
