// Deep copies of nodes, sprites and colour layers, and the property copy shared with the widgets.
#include "engine/ui/NodeCloner.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace eng {
namespace ui {

namespace {

// Copies a node tree by recursion. clone picks how to build the copy from the node's run-time
// type, then copies the shared properties, then the children, each of which goes through clone
// again. Widgets leave this path at once and copy themselves. The sprite and colour layer helpers
// set only what is particular to their type and leave position, scale, opacity and the like to
// copyNodeProperties.
Sprite* cloneSprite(const Sprite* model) {
    Sprite* copy = nullptr;
    if (model->getSpriteFrame()) {
        copy = Sprite::createWithSpriteFrame(model->getSpriteFrame());
    } else if (model->getTexture()) {
        copy = Sprite::createWithTexture(model->getTexture(), model->getTextureRect(),
                                         model->isTextureRectRotated());
    }
    // Reached when the model has neither frame nor texture, and also when creation from one of
    // them gave null; the copy then starts without a picture.
    if (!copy) copy = Sprite::create();
    if (!copy) return nullptr;
    copy->setFlippedX(model->isFlippedX());
    copy->setFlippedY(model->isFlippedY());
    copy->setBlendFunc(model->getBlendFunc());
    return copy;
}

LayerColor* cloneLayerColor(const LayerColor* model) {
    const Size& size = model->getContentSize();
    LayerColor* copy = LayerColor::create(model->getColor4B(), size.width, size.height);
    if (copy) copy->setBlendFunc(model->getBlendFunc());
    return copy;
}

}  // namespace

Node* NodeCloner::clone(const Node* node) {
    if (!node) return nullptr;
    if (const auto* widget = dynamic_cast<const Widget*>(node)) return widget->clone();
    Node* copy = nullptr;
    if (const auto* layer = dynamic_cast<const LayerColor*>(node)) {
        copy = cloneLayerColor(layer);
    } else if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
        copy = cloneSprite(sprite);
    } else {
        copy = Node::create();
    }
    if (!copy) return nullptr;
    // Runs after the type's own creation, so the model's size, colour and opacity replace whatever
    // the factory set.
    copyNodeProperties(node, copy);
    cloneChildren(node, copy);
    return copy;
}

void NodeCloner::copyNodeProperties(const Node* from, Node* to) {
    to->setName(from->getName());
    to->setTag(from->getTag());
    to->setLocalZOrder(from->getLocalZOrder());
    to->setAnchorPoint(from->getAnchorPoint());
    to->setIgnoreAnchorPointForPosition(from->isIgnoreAnchorPointForPosition());
    to->setContentSize(from->getContentSize());
    to->setPosition(from->getPosition());
    to->setScaleX(from->getScaleX());
    to->setScaleY(from->getScaleY());
    to->setRotationSkewX(from->getRotationSkewX());
    to->setRotationSkewY(from->getRotationSkewY());
    to->setSkewX(from->getSkewX());
    to->setSkewY(from->getSkewY());
    to->setVisible(from->isVisible());
    to->setColor(from->getColor());
    to->setOpacity(from->getOpacity());
}

void NodeCloner::cloneChildren(const Node* from, Node* to) {
    for (Node* child : from->getChildren()) {
        // A child that cannot be copied is left out and the rest still follow. Its name and tag
        // are already on the copy, so only the z-order is passed here.
        if (Node* copy = clone(child)) to->addChild(copy, child->getLocalZOrder());
    }
}

}  // namespace ui
}  // namespace eng
