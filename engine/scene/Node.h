// The scene-graph node: tree, transform, stage life, scheduling, actions and the draw-order walk.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefContainers.h"
#include "engine/base/Types.h"
#include "engine/scene/AffineTransform.h"

namespace eng {

class Action;
class Scene;
class WeakNodePtr;
class Touch;
class EventDispatcher;

// A node lives in a tree; a tree shown by the director is "on stage" (running). Only running nodes advance
// their actions, scheduled updates and callbacks and receive events; a node that leaves the stage keeps
// them paused until it enters again. Visibility affects drawing and touches only: a hidden node keeps
// running its actions.
//
// Children keep their insertion order in getChildren(); the draw order (sortedChildren()) sorts them by
// local z-order, stably, where a child's place among equal z is the time it was added or last re-ordered.
// Touch priority is the reverse of the draw order (topmost drawn first).
//
// Removing a child hands the parent's reference to the release pool, so a detached node stays alive until
// the end of the current frame and can be re-added elsewhere in the meantime.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // An empty node; autoreleased.
    static Node* create();
    ~Node() override;

    // Second creation phase; subclasses call the base first. False destroys the object in create.
    virtual bool init();

    // ---- Tree ------------------------------------------------------------------------------------------
    // A null child, a child that already has a parent, the node itself or one of its ancestors is refused
    // (logged). When this node is running the child enters the stage before addChild returns.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);

    // First direct child (insertion order) with the name or tag; nullptr when none. The empty name is a
    // name like any other: it finds the first child without a name.
    // Virtual so that containers which keep their content in an inner node can answer for it.
    virtual Node* getChildByName(const std::string& name) const;
    virtual Node* getChildByTag(int tag) const;
    const Vector<Node*>& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }
    // The children in draw order: by local z-order, equal z by arrival.
    std::vector<Node*> sortedChildren() const;

    Node* getParent() const { return _parent; }
    // The scene at the root of this node's tree (the node itself for a scene); nullptr when the root is
    // not a scene.
    Scene* getScene() const;

    // Without a parent these do nothing. "Cleanup" = cleanup() on the removed subtree.
    virtual void removeFromParent();  // with cleanup
    virtual void removeFromParentAndCleanup(bool cleanup);
    // A node that is not a child of this one is ignored.
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren();  // with cleanup
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

    // A new z-order places the node after (above) the siblings that already have that z; setting the
    // same z again changes nothing.
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    // Same as setLocalZOrder on the child, kept for callers that re-order through the parent.
    void reorderChild(Node* child, int localZOrder);

    // ---- Geometry --------------------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    // Normalised (0..1 of the content size). Default (0, 0); sprites use (0.5, 0.5).
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // When set (scenes and layers), the position places the node's lower-left corner rather than its anchor;
    // the anchor then only is the centre of rotation and scale.
    void setIgnoreAnchorPointForPosition(bool ignore) { _ignoreAnchorPointForPosition = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    // getScale() is the x scale (meaningful when both are equal).
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Degrees, clockwise (y up). setRotation sets both rotation skews; getRotation reads the x one.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotationX; }
    virtual void setRotationSkewX(float degrees);
    virtual void setRotationSkewY(float degrees);
    float getRotationSkewX() const { return _rotationX; }
    float getRotationSkewY() const { return _rotationY; }
    // Shear in degrees: x' = x + tan(skewX)·y, y' = y + tan(skewY)·x (before rotation and scale).
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }

    // The box of (0, 0, content size) under this node's own transform, in the parent's space.
    Rect getBoundingBox() const;

    // Parent space ← node space: translate(position) · rotate/scale · skew · translate(−anchor in points).
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    // Through every ancestor; "world" is the space the root of the tree sits in (design coordinates for
    // the running scene).
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    // The same, with node points measured from the anchor point instead of the lower-left corner.
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

    // ---- Look ------------------------------------------------------------------------------------------
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    // Whether this node and every ancestor are visible.
    bool isVisibleInTree() const;
    virtual void setOpacity(uint8_t opacity) { _opacity = opacity; }
    uint8_t getOpacity() const { return _opacity; }
    virtual void setColor(const Color3B& color) { _color = color; }
    const Color3B& getColor() const { return _color; }

    // Retained; replacing it releases the previous object.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject.get(); }

    // ---- Stage life ------------------------------------------------------------------------------------
    // Overrides call the base. onEnter marks the node running and resumes its actions and schedules, then
    // enters the children; onExit marks it not running and pauses it, then lets the children exit.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return _running; }
    // Stops the actions, scheduled updates and callbacks and removes the custom-event listeners of this
    // node and of its whole subtree. Touch and keyboard listeners stay (they die with the node).
    virtual void cleanup();

    // Pauses / resumes this node's actions and schedules (not the children's). Entering the stage resumes,
    // leaving it pauses.
    void pause();
    void resume();

    // ---- Scheduling ------------------------------------------------------------------------------------
    // update(dt) once per frame while running; see Scheduler for the order among nodes.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    // Keyed callbacks of this node; scheduling an existing key again replaces it. interval 0 = every frame.
    // The callback gets the time since its previous call.
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    // Called after `delay`, then `repeat` more times every `interval` (Scheduler::REPEAT_FOREVER for ever).
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                  float delay, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    // Every keyed callback and the per-frame update.
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // ---- Actions ---------------------------------------------------------------------------------------
    // Starts the action on this node at once (its start state is read now); it first advances in the next
    // action step. Returns the action, or nullptr for a null action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    // The first running action with the tag.
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    EventDispatcher* getEventDispatcher() const;

    // ---- Drawing ---------------------------------------------------------------------------------------
    // Walks the visible subtree in draw order (children with negative z, the node itself, the other
    // children), calling draw() with each node's node-to-world transform. parentToWorld is the transform
    // of this node's parent (identity for a root).
    virtual void visit(const AffineTransform& parentToWorld);
    // Draws this node alone; nothing in the headless engine. Renderers may walk the tree themselves.
    virtual void draw(const AffineTransform& nodeToWorld);

protected:
    Node();

private:
    friend class WeakNodePtr;
    void forgetWeakPointer(WeakNodePtr* pointer);
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);
    void updateOrderOfArrival();

    Node* _parent = nullptr;
    Vector<Node*> _children;
    std::string _name;
    int _tag = INVALID_TAG;
    int _localZOrder = 0;
    unsigned long long _orderOfArrival = 0;

    Vec2 _position;
    Vec2 _anchorPoint;
    bool _ignoreAnchorPointForPosition = false;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotationX = 0, _rotationY = 0;
    float _skewX = 0, _skewY = 0;

    bool _visible = true;
    uint8_t _opacity = 255;
    Color3B _color = Color3B::WHITE;
    RefPtr<Ref> _userObject;

    bool _running = false;
    bool _transitionFinished = false;
    std::vector<WeakNodePtr*> _weakPointers;  // cleared by the destructor
};

}  // namespace eng
