// One reel of the slot machine.
#include "screens/RKSlot.h"

#include <cmath>
#include <new>

#include "core/Sound.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/effects/ClippingNode.h"
#include "engine/effects/DrawNode.h"
#include "engine/io/Log.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "screens/RKSlotMachine.h"

// Moves a strip of sprites behind a clipping window and brings a chosen one to rest on the middle
// line. start shuffles the strip by rotation and clears the stop state, and spin then advances it
// frame by frame. stopAtItem names the target and, later, raises isStopped; spin turns around only
// when both are set and the target is below the window's lower edge. settle ends the run by making
// currentSpeed negative, which makes further spin calls do nothing until the next start.
RKSlot* RKSlot::create(const eng::Size& size) {
    auto* slot = new (std::nothrow) RKSlot();
    if (slot && slot->init(size)) {
        slot->autorelease();
        return slot;
    }
    delete slot;
    return nullptr;
}

// The delayed stop captures this, so the root's actions must end here even if something else still
// holds the root. The release pairs with the retain in init.
RKSlot::~RKSlot() {
    if (root) {
        root->stopAllActions();
        root->removeFromParentAndCleanup(true);
        root->release();
    }
}

bool RKSlot::init(const eng::Size& reelSize) {
    size = reelSize;
    root = eng::LayerColor::create(eng::Color4B(255, 255, 255, 255), size.width, size.height);
    if (!root) return false;
    root->retain();
    eng::DrawNode* stencil = eng::DrawNode::create();
    stencil->drawSolidRect(eng::Vec2(0, 0), eng::Vec2(size.width, size.height), eng::Color4F(1, 1, 1, 1));
    clipper = eng::ClippingNode::create(stencil);
    if (!clipper) return false;
    clipper->setContentSize(size);
    // Centre anchor and centre position together put the clipper's origin on the root's lower left
    // corner, so symbol positions count from the reel's corner.
    clipper->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    clipper->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    root->addChild(clipper, 0, 1);
    return true;
}

void RKSlot::setPostion(const eng::Vec2& position) {
    root->setPosition(position);
}

void RKSlot::addToLayer(eng::Node* layer) {
    if (!layer) return;
    root->removeFromParentAndCleanup(false);
    layer->addChild(root);
}

// The sprite is appended before it is placed, so size() - 1 is its own index: at height 360 the
// symbols go to y = 0, 180, 360 and so on.
void RKSlot::addItem(eng::Sprite* sprite) {
    if (!sprite) return;
    items.pushBack(sprite);
    const float width = sprite->getContentSize().width;
    if (width > 0) sprite->setScale(size.width / width);
    sprite->setPosition(eng::Vec2(size.width / 2, (items.size() - 1) * size.height / 2));
    clipper->addChild(sprite);
}

void RKSlot::start() {
    const float pitch = size.height / 2;
    const int n = static_cast<int>(items.size());
    for (int k = 0; k < n; ++k) items.at(k)->setPositionY(k * pitch);
    // One draw is dropped; then one draw per test of the turning loop, as many as it runs.
    RKSlotMachine::draw();
    // Each test draws afresh: draws of 5, 3, 1 stop the loop at 2 turns. The draws are made even
    // for an empty strip, which keeps the random sequence the same.
    long long turns = 0;
    while (turns < RKSlotMachine::draw()) ++turns;
    // Each turn moves the strip down one pitch, the lowest symbol going to the top: a rotation.
    if (n > 0) {
        // With 6 symbols and 8 turns the shift is 2: symbol 2 goes to place 0 and symbol 0 to
        // place 4. Adding n keeps the remainder from being negative.
        const int shift = static_cast<int>(turns % n);
        for (int k = 0; k < n; ++k) items.at(k)->setPositionY(((k - shift + n) % n) * pitch);
    }
    // A reel started again before it settled forgets its earlier stop: its pending stopped flag too.
    root->stopAllActions();
    slowPhase = false;
    isStopped = false;
    target = -1;
    currentSpeed = baseSpeed;
}

void RKSlot::spin(float dt) {
    const int n = static_cast<int>(items.size());
    if (n == 0 || (slowPhase && currentSpeed <= 0)) return;
    const float pitch = size.height / 2;
    const float strip = n * pitch;
    if (!slowPhase) {
        for (int k = 0; k < n; ++k) {
            eng::Sprite* sprite = items.at(k);
            float y = sprite->getPositionY() - currentSpeed * dt;
            // A symbol wraps once it is a full pitch below the window's edge: with pitch 180 and 6
            // symbols, -190 becomes 890.
            if (y + pitch < 0) y += strip;
            sprite->setPositionY(y);
            // The loop goes on after the phase changes, so the remaining symbols make the same
            // step and the spacing holds.
            if (k == target && isStopped && y < 0 && !slowPhase) {
                slowPhase = true;
                Sound::getInstance()->PlaySoundEffect("sfx/sounds_spin_out.mp3", false);
            }
        }
        return;
    }
    currentSpeed = 600;
    if (target < 0 || target >= n) return;
    const float line = static_cast<float>(static_cast<int>(pitch));
    if (items.at(target)->getPositionY() < line) {
        for (eng::Sprite* sprite : items) {
            float y = sprite->getPositionY() + 600 * dt;
            // Wrapped by the strip's length, so the symbols keep their spacing.
            if (y >= (n - 1) * pitch) y -= strip;
            sprite->setPositionY(y);
        }
    }
    if (items.at(target)->getPositionY() >= line) settle();
}

// spin has checked the target's range before this call. If the target overshot to 186 with the
// line at 180, a neighbour at 366 drops by 6 to 360, and rounding removes any drift left from the
// frame steps.
void RKSlot::settle() {
    const float pitch = size.height / 2;
    const float line = static_cast<float>(static_cast<int>(pitch));
    const float offset = items.at(target)->getPositionY() - line;
    // Every symbol moves with the target onto the grid, so none lands on a neighbour's place.
    for (eng::Sprite* sprite : items) {
        const float y = sprite->getPositionY() - offset;
        sprite->setPositionY(line + pitch * std::round((y - line) / pitch));
    }
    items.at(target)->setPositionY(line);
    currentSpeed = -1;
    eng::log("stop at %d", target);
}

// The index must be a place in items, or the reel keeps running. The delay is an action of the
// root, which is how start can cancel it.
void RKSlot::stopAtItem(int index, float delay) {
    target = index;
    root->runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                          eng::CallFunc::create([this] { stopped(); }), nullptr));
}

void RKSlot::stopped() {
    isStopped = true;
}
