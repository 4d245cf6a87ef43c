// Names of what runs, for reports and recorded runs: a node's class, and the running scene with its layers.
#pragma once

#include <string>

namespace eng {

class Node;

// The node's C++ class, demangled ("LayerMenu", "eng::Scene").
std::string className(const Node& node);
// "Class [child, child]" of the running scene, each child by its class, followed by its name in quotes
// when it has one that differs ("Scene [LayerMenu, eng::Node \"popup\"]"); "(no scene)" when nothing runs.
std::string describeRunningScene();

}  // namespace eng
