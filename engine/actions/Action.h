// The base of everything a node can run over time.
#pragma once

#include "engine/base/Ref.h"

namespace eng {

class Node;

// Life of an action: Node::runAction → startWithTarget(node); then once per action step (see Director.h)
// step(dt) until isDone(); then stop(). stop() also runs when the action is removed early.
//
// Subclasses outside this folder (timelines) override what they need: clone() always; step() and
// isDone() for actions that keep their own clock (a never-ending action returns false from isDone);
// update(t) for actions driven by a normalised time. Override startWithTarget()/stop() calling the base.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh copy in its initial state (not started); autoreleased.
    virtual Action* clone() const = 0;
    // The opposite action, autoreleased; nullptr when the action has none.
    virtual Action* reverse() const { return nullptr; }

    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    virtual void stop();
    // dt: seconds since the previous step.
    virtual void step(float dt);
    // t: normalised progress 0..1.
    virtual void update(float t);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    // The node runAction was called on (kept after stop()).
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _target = nullptr;  // not retained: the node owns its actions' life
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

}  // namespace eng
