// Finding nodes by name paths and tag paths, and hit-testing a point against a node's box.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace eng {
class Node;
}

// Pieces split at "/": a name is a direct child, "." stays, ".." is the parent; a leading "/" starts at
// the node's scene (or the running scene when the node is in none). Null when a step finds nothing.
eng::Node* getNodeByPath(eng::Node* start, const std::string& path);
// The direct child with each tag in turn; the start itself for an empty list.
eng::Node* getNodeByTagsPath(eng::Node* start, const std::vector<int>& tags);
// Whether the point lies strictly inside the node's box (in its parent's space) and the node and every
// ancestor are visible. The integer is not used.
bool checkPointInNode(eng::Node* node, const eng::Vec2& point, int unused = 0);
