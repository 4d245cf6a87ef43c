// A full-screen container node; can take key events through two virtuals.
#include "engine/scene/Layer.h"

#include <new>

#include "engine/events/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/scene/Creation.h"

namespace eng {

// Sets up a container as large as the visible area and, on request, passes key events to two
// virtual methods that do nothing by default. The listener is held here as well as registered with
// the dispatcher, so that it can be removed later.
Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Layer::~Layer() = default;

Layer* Layer::create() {
    return finishCreation(new (std::nothrow) Layer(), [](Layer* l) { return l->init(); });
}

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

void Layer::setKeyboardEnabled(bool enabled) {
    // The dispatcher's view counts too: if the listener was unregistered elsewhere, enabling
    // builds a new one.
    if (enabled == isKeyboardEnabled()) return;
    EventDispatcher* dispatcher = getEventDispatcher();
    if (!enabled) {
        dispatcher->removeEventListener(_keyboardListener.get());
        _keyboardListener.reset();
        return;
    }
    auto* listener = EventListenerKeyboard::create();
    // The raw this relies on the listener being bound to this layer, whose Node destructor removes
    // its listeners.
    listener->onKeyPressed = [this](EventKeyboard::KeyCode code, Event* event) { onKeyPressed(code, event); };
    listener->onKeyReleased = [this](EventKeyboard::KeyCode code, Event* event) {
        onKeyReleased(code, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    _keyboardListener = listener;
}

void Layer::onKeyPressed(EventKeyboard::KeyCode, Event*) {}

void Layer::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

}  // namespace eng
