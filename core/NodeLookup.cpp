// Finding nodes by name paths and tag paths, and hit-testing a point against a node's box.
#include "core/NodeLookup.h"

#include "core/TextConvert.h"
#include "engine/platform/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

// Both walks below move one pointer from node to node and stop at the first null, so a null from
// here, when there is no scene at all, makes the whole path end in null.
eng::Node* sceneOf(eng::Node* node) {
    if (eng::Scene* scene = node->getScene()) return scene;
    return eng::Director::getInstance()->getRunningScene();
}

}  // namespace

eng::Node* getNodeByPath(eng::Node* start, const std::string& path) {
    std::vector<std::string> pieces;
    split(pieces, path, '/');
    const bool fromScene = !path.empty() && path[0] == '/';
    eng::Node* current = start;
    for (const std::string& piece : pieces) {
        if (!current) break;
        // An empty piece means the scene only in a path that begins with a slash: "/a/b" gives "",
        // "a" and "b". In other paths it is looked up as a child name.
        if (piece.empty() && fromScene) {
            current = sceneOf(current);
        } else if (piece == "..") {
            current = current->getParent();
        } else if (piece != ".") {
            current = current->getChildByName(piece);
        }
    }
    return current;
}

eng::Node* getNodeByTagsPath(eng::Node* start, const std::vector<int>& tags) {
    eng::Node* current = start;
    for (int tag : tags) {
        if (!current) break;
        current = current->getChildByTag(tag);
    }
    return current;
}

bool checkPointInNode(eng::Node* node, const eng::Vec2& point, int) {
    if (!node || !node->isVisibleInTree()) return false;
    eng::Rect box = node->getBoundingBox();
    // The edges do not count: in a box from 0 to 10, x = 5 hits while x = 0 and x = 10 miss.
    return point.x > box.getMinX() && point.x < box.getMaxX() && point.y > box.getMinY() &&
           point.y < box.getMaxY();
}
