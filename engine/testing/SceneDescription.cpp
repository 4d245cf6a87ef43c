// Names of what runs, for reports and recorded runs.
#include "engine/testing/SceneDescription.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"

namespace eng {

// Builds a one-line picture of the running scene from runtime types: the scene's class, then its
// direct children in order, without going deeper. When demangling fails, the raw type name is used
// instead. The demangler allocates its result with malloc, hence the free after the copy into the
// string.
std::string className(const Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

std::string describeRunningScene() {
    Director* director = Director::peekInstance();
    const Scene* scene = director ? director->getRunningScene() : nullptr;
    if (!scene) return "(no scene)";
    std::string text = className(*scene) + " [";
    bool first = true;
    for (const Node* child : scene->getChildren()) {
        if (!first) text += ", ";
        first = false;
        const std::string type = className(*child);
        text += type;
        // A child named exactly like its class prints once: a LayerMenu named "LayerMenu" gives
        // LayerMenu, one named "popup" gives LayerMenu "popup".
        if (!child->getName().empty() && child->getName() != type) text += " \"" + child->getName() + "\"";
    }
    return text + "]";
}

}  // namespace eng
