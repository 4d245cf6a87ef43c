// Turns checked node descriptions into engine nodes and widgets.
#pragma once

#include <string>

#include "engine/designer/detail/NodeDescription.h"

namespace eng {

class Node;

class NodeBuilder {
public:
    // The node tree of the description; autoreleased. Descriptions come from DesignerParser, so building
    // cannot fail on shapes or sizes; a picture that cannot be found is logged (with fileName) and left out.
    static Node* build(const NodeDescription& description, const std::string& fileName);
};

}  // namespace eng
