// A full-screen container node; can take key events through two virtuals.
#pragma once

#include "engine/base/RefContainers.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/Node.h"

namespace eng {

class Event;

// Content size = the director's visible size at creation; anchor (0.5, 0.5), positioned by its lower-left
// corner.
class Layer : public Node {
public:
    static Layer* create();
    ~Layer() override;
    bool init() override;

    // Registers (or removes) a keyboard listener bound to this layer that calls the two virtuals.
    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return _keyboardListener && _keyboardListener->isRegistered(); }
    virtual void onKeyPressed(EventKeyboard::KeyCode code, Event* event);
    virtual void onKeyReleased(EventKeyboard::KeyCode code, Event* event);

protected:
    Layer();

private:
    RefPtr<EventListenerKeyboard> _keyboardListener;
};

}  // namespace eng
