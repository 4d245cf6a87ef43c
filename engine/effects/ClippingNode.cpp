// Stencil ownership and stage life of the clipping node; the renderer applies the clip.
#include "engine/effects/ClippingNode.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/scene/Creation.h"

namespace eng {

// Holds a stencil outside the child list and passes the node's stage events on to it by hand.
// Entering reaches the node first and the stencil second; exiting and cleanup run the other way
// round. The isRunning checks keep a stencil from being entered or exited twice.
ClippingNode* ClippingNode::create() {
    return finishCreation(new (std::nothrow) ClippingNode(), [](ClippingNode* n) { return n->init(); });
}

ClippingNode* ClippingNode::create(Node* stencil) {
    return finishCreation(new (std::nothrow) ClippingNode(),
                          [stencil](ClippingNode* n) { return n->init(stencil); });
}

bool ClippingNode::init() {
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil.get()) return;
    // Holds a reference until the function ends, so the old stencil outlives its onExit and the
    // assignment below.
    RefPtr<Node> old = _stencil;
    if (old && isRunning()) old->onExit();
    _stencil = stencil;
    if (stencil && isRunning() && !stencil->isRunning()) stencil->onEnter();
}

void ClippingNode::setAlphaThreshold(float threshold) {
    // std::clamp would pass NaN through, so non-finite input becomes 1, the value that tests no
    // alpha.
    _alphaThreshold = std::isfinite(threshold) ? std::clamp(threshold, 0.0f, 1.0f) : 1.0f;
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil && !_stencil->isRunning()) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil && _stencil->isRunning()) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (_stencil && _stencil->isRunning()) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (_stencil && _stencil->isRunning()) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    // Not tied to isRunning, because a stencil that has already left the stage must be cleaned up
    // too.
    if (_stencil) _stencil->cleanup();
    Node::cleanup();
}

}  // namespace eng
