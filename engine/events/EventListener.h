// The base of listeners: kind, enabled flag and where the dispatcher keeps it.
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace eng {

class Node;

// A listener is registered either with a node ("scene-graph priority": it follows the node's place in the
// tree and lives only as long as the node) or with a fixed priority (no node; it stays until removed).
// Listeners of a node get events only while that node is running.
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };

    Type getType() const { return _type; }
    // The custom event name, or a fixed id for the touch and keyboard kinds.
    const std::string& getListenerID() const { return _listenerID; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // Whether the dispatcher holds it now.
    bool isRegistered() const { return _registered; }
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }

    // Whether the callbacks the kind needs are set; the dispatcher refuses listeners that fail it.
    virtual bool checkAvailable() const = 0;
    // A copy with the same callbacks, not registered; autoreleased.
    virtual EventListener* clone() const = 0;

protected:
    EventListener(Type type, const std::string& listenerID) : _type(type), _listenerID(listenerID) {}

private:
    friend class EventDispatcher;
    Type _type;
    std::string _listenerID;
    bool _enabled = true;
    bool _registered = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    unsigned long long _order = 0;  // registration order
};

}  // namespace eng
