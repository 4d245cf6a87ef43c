// The root of a tree the director can show.
#include "engine/scene/Scene.h"

#include <new>

#include "engine/platform/Director.h"
#include "engine/scene/Creation.h"

namespace eng {

// Both create functions end in initWithSize, which needs Node::init to succeed before it sets the
// content size; init only supplies the director's visible size.
Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Scene* Scene::create() {
    return finishCreation(new (std::nothrow) Scene(), [](Scene* s) { return s->init(); });
}

Scene* Scene::createWithSize(const Size& size) {
    return finishCreation(new (std::nothrow) Scene(), [&size](Scene* s) { return s->initWithSize(size); });
}

bool Scene::init() {
    // This is a virtual call, so a subclass's initWithSize also runs for scenes made through init.
    return initWithSize(Director::getInstance()->getVisibleSize());
}

bool Scene::initWithSize(const Size& size) {
    if (!Node::init()) return false;
    setContentSize(size);
    return true;
}

}  // namespace eng
