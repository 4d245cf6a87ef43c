// The scene-graph node: tree, transform, stage life, scheduling, actions and the draw-order walk.
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/Scheduler.h"
#include "engine/scene/Creation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WeakNodePtr.h"

namespace eng {

namespace {

// Keeps the tree of nodes and carries placement, stage events and drawing through it. Adding a
// child links it first and then, if the parent is running, brings it on stage; removal takes it
// off stage before unlinking it. Stage handlers may change the tree while it is being walked, so
// those walks use a held copy and check each child again. Matrices are computed from the stored
// fields on demand, with nothing cached to go stale. Actions, schedules and events are handed to
// the director's managers, with the node as the target.
unsigned long long nextOrderOfArrival() {
    static unsigned long long counter = 0;
    return ++counter;
}

// Children may add or remove siblings from their stage handlers; walk a held copy.
std::vector<RefPtr<Node>> snapshot(const Vector<Node*>& children) {
    // The copy goes out of date if a handler changes the list: removed children are still in it
    // and new ones are not. Callers that need current children compare _parent again.
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

constexpr double kRadiansPerDegree = M_PI / 180.0;

}  // namespace

Node::Node() = default;

Node* Node::create() {
    return finishCreation(new (std::nothrow) Node(), [](Node* n) { return n->init(); });
}

Node::~Node() {
    // Weak pointers do not keep the node alive, so they are set to null here before its memory
    // goes.
    for (WeakNodePtr* pointer : _weakPointers) pointer->_node = nullptr;
    // The director may already be gone when a late node dies, so the instance is tested before its
    // managers are used.
    if (Director* director = Director::peekInstance()) {
        director->getActionManager()->forgetTarget(this);
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getScheduler()->resumeTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    // A child that someone else still holds outlives this node, and its parent pointer would
    // dangle.
    for (Node* child : _children) child->_parent = nullptr;
    _children.clear();
}

bool Node::init() {
    return true;
}

void Node::forgetWeakPointer(WeakNodePtr* pointer) {
    _weakPointers.erase(std::remove(_weakPointers.begin(), _weakPointers.end(), pointer),
                        _weakPointers.end());
}

// ---- Tree ------------------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    addChild(child, child ? child->_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // The tag is set before the insertion so that the child's onEnter can already read it. A child
    // that has a parent will be refused, and so keeps its old tag.
    if (child && !child->_parent) child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child && !child->_parent) child->_name = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    if (child->_parent) {
        log("Node::addChild: '%s' already has a parent; ignored", child->_name.c_str());
        return;
    }
    // The walk starts at this node itself, so adding a node to itself is caught as well as adding
    // an ancestor. A cycle would make every walk up the parents endless.
    for (const Node* n = this; n; n = n->_parent) {
        if (n == child) {
            log("Node::addChild: '%s' cannot become its own descendant; ignored", child->_name.c_str());
            return;
        }
    }
    child->_localZOrder = localZOrder;
    child->updateOrderOfArrival();
    _children.pushBack(child);
    child->_parent = this;
    // Runs last because the child's handlers may ask for their parent or siblings, or even remove
    // the child again.
    if (_running) {
        child->onEnter();
        // If the transition is still going on, the child gets this call later, when this node's
        // own onEnterTransitionDidFinish walks the children.
        if (_transitionFinished) child->onEnterTransitionDidFinish();
    }
}

void Node::updateOrderOfArrival() {
    _orderOfArrival = nextOrderOfArrival();
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

std::vector<Node*> Node::sortedChildren() const {
    std::vector<Node*> sorted(_children.begin(), _children.end());
    // Arrival numbers are unique, so no two children compare equal and std::sort gives the same
    // order each time. Children with (z, arrival) of (0, 5), (0, 7) and (-1, 9) come out as 9, 5,
    // 7.
    std::sort(sorted.begin(), sorted.end(), [](const Node* l, const Node* r) {
        if (l->_localZOrder != r->_localZOrder) return l->_localZOrder < r->_localZOrder;
        return l->_orderOfArrival < r->_orderOfArrival;
    });
    return sorted;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->_parent) root = root->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child && child->_parent == this) detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // The handlers below may remove the child and drop other references to it. This one keeps it
    // valid until the end, where exactly one branch gives it back, through autorelease or release.
    child->retain();
    // The exit events come before the unlinking, so the child's handlers still see their parent
    // and scene.
    if (_running && child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    if (child->_parent == this) {  // the stage handlers may have moved it already
        child->_parent = nullptr;
        _children.eraseObject(child);
        child->autorelease();  // the parent's reference: alive until the frame ends
    } else {
        child->release();
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) detachChild(child, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    for (const RefPtr<Node>& child : snapshot(_children)) {
        // A handler of an earlier child may have removed or moved this one already.
        if (child->_parent == this) detachChild(child.get(), cleanup);
    }
}

void Node::setLocalZOrder(int z) {
    if (z == _localZOrder) return;
    _localZOrder = z;
    // A fresh arrival number puts the node above siblings that already had this z. Without it, the
    // node would slot in among them by its old number.
    updateOrderOfArrival();
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (child && child->_parent == this) child->setLocalZOrder(localZOrder);
}

// ---- Geometry --------------------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    _position = position;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
}
void Node::setContentSize(const Size& size) {
    _contentSize = size;
}
void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    // Goes through the virtual setters, so a subclass that overrides only setScaleX and setScaleY
    // still sees this change.
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
}
void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
}

void Node::setRotation(float degrees) {
    // As with scale, the per-axis virtual setters are used so that overrides of them take part.
    setRotationSkewX(degrees);
    setRotationSkewY(degrees);
}

void Node::setRotationSkewX(float degrees) {
    _rotationX = degrees;
}
void Node::setRotationSkewY(float degrees) {
    _rotationY = degrees;
}
void Node::setSkewX(float degrees) {
    _skewX = degrees;
}
void Node::setSkewY(float degrees) {
    _skewY = degrees;
}

Vec2 Node::getAnchorPointInPoints() const {
    // An anchor of (0.5, 0.5) on a 200x100 node gives (100, 50).
    return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, _contentSize.width, _contentSize.height));
}

AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = _position;
    // Cancels the shift by the anchor at the end, so the unscaled corner lands on the position.
    // With position (10, 20) and anchor (100, 50), the origin is (110, 70) and the corner (10,
    // 20). At scale 2 the anchor stays at (110, 70) and the corner moves to (-90, -30).
    if (_ignoreAnchorPointForPosition) origin += anchor;
    const double rx = -_rotationX * kRadiansPerDegree;
    const double ry = -_rotationY * kRadiansPerDegree;
    const auto cx = static_cast<float>(std::cos(rx)), sx = static_cast<float>(std::sin(rx));
    const auto cy = static_cast<float>(std::cos(ry)), sy = static_cast<float>(std::sin(ry));
    // The x axis turns by the y angle and the y axis by the x angle. When both are equal this is a
    // plain rotation applied after the scale.
    AffineTransform t(cy * _scaleX, sy * _scaleX, -sx * _scaleY, cx * _scaleY, origin.x, origin.y);
    if (_skewX != 0 || _skewY != 0) {
        const auto tanX = static_cast<float>(std::tan(_skewX * kRadiansPerDegree));
        const auto tanY = static_cast<float>(std::tan(_skewY * kRadiansPerDegree));
        // A skew x of 45 degrees moves (0, 10) to (10, 10). Multiplying on the right makes it act
        // before the scale and rotation.
        t = t * AffineTransform(1, tanY, tanX, 1, 0, 0);
    }
    // As the rightmost factor this acts first, putting the anchor at the origin so that skew,
    // scale and rotation turn about it.
    if (anchor.x != 0 || anchor.y != 0) t = t * AffineTransform::translation(-anchor.x, -anchor.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const {
    // A node with scale x 0 and no skew has no inverse; the identity comes back and points pass
    // through unconverted.
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, because the outer transforms act after the inner
    // ones.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    // The anchor is added before the transform, while it is still in node units, so (0, 0) maps to
    // where the anchor sits in the world.
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The reverse order of convertToWorldSpaceAR: convert first, then subtract the anchor in node
    // units.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2::ZERO;
}

// ---- Look ------------------------------------------------------------------------------------------------

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->_parent) {
        if (!n->_visible) return false;
    }
    return true;
}

void Node::setUserObject(Ref* object) {
    _userObject = object;
}

// ---- Stage life ------------------------------------------------------------------------------------------

void Node::onEnter() {
    // Cleared before the children enter, so a child added by a handler now waits for the later
    // finish call.
    _transitionFinished = false;
    _running = true;
    resume();
    for (const RefPtr<Node>& child : snapshot(_children)) {
        // A handler may have removed this child and added it back, in which case insertChild has
        // already entered it. The running test prevents a second onEnter.
        if (child->_parent == this && !child->_running) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    // Set before the walk, so that a child added during it gets its finish call from insertChild,
    // since the held copy does not contain it.
    _transitionFinished = true;
    for (const RefPtr<Node>& child : snapshot(_children)) {
        if (child->_parent == this && child->_running) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    for (const RefPtr<Node>& child : snapshot(_children)) {
        if (child->_parent == this && child->_running) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    // Cleared before the children exit, so a child added by one of their handlers is not brought
    // onto a stage that is being left.
    _running = false;
    pause();
    for (const RefPtr<Node>& child : snapshot(_children)) {
        if (child->_parent == this && child->_running) child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    getEventDispatcher()->removeCustomEventListenersForTarget(this);
    for (const RefPtr<Node>& child : snapshot(_children)) child->cleanup();
}

void Node::pause() {
    Director* director = Director::getInstance();
    director->getScheduler()->pauseTarget(this);
    director->getActionManager()->pauseTarget(this);
}

void Node::resume() {
    Director* director = Director::getInstance();
    director->getScheduler()->resumeTarget(this);
    director->getActionManager()->resumeTarget(this);
}

// ---- Scheduling ------------------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // Passing !_running makes an update scheduled off stage start paused; onEnter resumes it. The
    // keyed callbacks and runAction do the same.
    Director::getInstance()->getScheduler()->scheduleUpdate(this, priority, !_running);
}

void Node::unscheduleUpdate() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0, Scheduler::REPEAT_FOREVER, 0, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                    float delay, const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(callback, this, interval, repeat, delay, !_running,
                                                      key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    // A repeat count of 0 means one call after the delay, so the interval of 0 is not used between
    // calls.
    schedule(callback, 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

// ---- Actions ---------------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    Director::getInstance()->getActionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // The target test keeps a node from stopping an action that runs on another node.
    if (action && action->getOriginalTarget() == this) {
        Director::getInstance()->getActionManager()->removeAction(action);
    }
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

EventDispatcher* Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}

// ---- Drawing ---------------------------------------------------------------------------------------------

void Node::visit(const AffineTransform& parentToWorld) {
    // Returning before the children are reached hides the whole subtree, whatever their own flags
    // say.
    if (!_visible) return;
    const AffineTransform world = parentToWorld * getNodeToParentTransform();
    // Sorted anew on each visit because _children stays in insertion order, so a changed z shows
    // in the next drawing without further steps.
    const std::vector<Node*> children = sortedChildren();
    std::size_t i = 0;
    // The index carries on into the second loop. With z values -1, 0 and 2, the first child is
    // drawn behind this node and the other two in front.
    for (; i < children.size() && children[i]->_localZOrder < 0; ++i) children[i]->visit(world);
    draw(world);
    for (; i < children.size(); ++i) children[i]->visit(world);
}

void Node::draw(const AffineTransform&) {}

}  // namespace eng
