// A pointer to a node that does not keep it alive and turns null when the node is destroyed.
#pragma once

namespace eng {

class Node;

// For holders that must not own the node (an owner cycle would leak) but may outlive it: the node's
// destructor clears every WeakNodePtr that points at it. Main thread only, like the scene graph.
class WeakNodePtr {
public:
    WeakNodePtr() = default;
    explicit WeakNodePtr(Node* node) { reset(node); }
    WeakNodePtr(const WeakNodePtr& other) { reset(other._node); }
    WeakNodePtr& operator=(const WeakNodePtr& other) {
        reset(other._node);
        return *this;
    }
    WeakNodePtr& operator=(Node* node) {
        reset(node);
        return *this;
    }
    ~WeakNodePtr() { reset(nullptr); }

    void reset(Node* node = nullptr);
    Node* get() const { return _node; }
    explicit operator bool() const { return _node != nullptr; }

private:
    friend class Node;
    Node* _node = nullptr;
};

}  // namespace eng
