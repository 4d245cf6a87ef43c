// A node whose children show only where its stencil node draws (or, inverted, only where it does not).
#pragma once

#include "engine/base/RefContainers.h"
#include "engine/scene/Node.h"

namespace eng {

// The stencil is not a child: it is retained, placed in the clipping node's own space, never shown, and
// shares the clipping node's stage life (it enters, exits and is cleaned up with it, so its actions run).
// Stencil pixels count where the stencil draws anything with an alpha above the threshold; a threshold of
// 1 (the default) tests no alpha, so a stencil sprite counts over its whole rectangle. Without a stencil
// the children are not clipped.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    virtual bool init(Node* stencil);

    Node* getStencil() const { return _stencil.get(); }
    void setStencil(Node* stencil);
    // Clamped to 0..1.
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(float threshold);
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { _inverted = inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

protected:
    ClippingNode() = default;

private:
    RefPtr<Node> _stencil;
    float _alphaThreshold = 1;
    bool _inverted = false;
};

}  // namespace eng
