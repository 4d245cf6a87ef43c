// Finding nodes of a tree by name and reading what their text nodes show, for the tests that look at a
// screen the way a player would. A fixture takes these as its own by deriving from NodeLookup.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

namespace testsupport {

struct NodeLookup {
    // The first node of the name anywhere below the root (the root itself included, then each child's
    // tree in turn), or nullptr.
    static eng::Node* findBelow(eng::Node* root, const std::string& name) {
        if (!root) return nullptr;
        if (root->getName() == name) return root;
        for (eng::Node* child : root->getChildren()) {
            if (eng::Node* found = findBelow(child, name)) return found;
        }
        return nullptr;
    }

    // The node reached from the root through child names separated by '/' ("panel/title"), each a direct
    // child of the one before; an empty segment is the empty name, the empty path the root itself.
    // nullptr when a step is missing.
    static eng::Node* childAt(eng::Node* root, const std::string& path) {
        eng::Node* node = root;
        std::string::size_type from = 0;
        while (node && !path.empty()) {
            const std::string::size_type slash = path.find('/', from);
            node = node->getChildByName(path.substr(from, slash == std::string::npos ? slash : slash - from));
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        return node;
    }

    // The string a text node shows, or "<no text WHERE>" when the node is missing or shows no text.
    static std::string textOfNode(eng::Node* node, const std::string& where) {
        auto* text = dynamic_cast<eng::ui::Text*>(node);
        return text ? text->getString() : "<no text " + where + ">";
    }

    // The text of the first node of the name anywhere below the root (findBelow).
    static std::string textOf(eng::Node* root, const std::string& name) {
        return textOfNode(findBelow(root, name), name);
    }

    // The text of the node at the path of child names from the root (childAt).
    static std::string textAt(eng::Node* root, const std::string& path) {
        return textOfNode(childAt(root, path), path);
    }

    // How many direct children of the root carry the name (0 without a root).
    static int countNamed(eng::Node* root, const std::string& name) {
        int count = 0;
        if (!root) return count;
        for (eng::Node* child : root->getChildren()) count += child->getName() == name ? 1 : 0;
        return count;
    }

    // Whether the first node of the name below the root is there and visible itself.
    static bool shownBelow(eng::Node* root, const std::string& name) {
        eng::Node* node = findBelow(root, name);
        return node && node->isVisible();
    }
};

}  // namespace testsupport
