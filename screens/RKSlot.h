// One reel of the slot machine: a strip of symbol sprites seen through a window of the reel's size.
#pragma once

#include "engine/base/RefContainers.h"
#include "engine/base/Types.h"

namespace eng {
class ClippingNode;
class LayerColor;
class Node;
class Sprite;
}  // namespace eng

// Geometry for a reel of width w and height h with n symbols: the pitch is h / 2; symbol k rests at
// (w / 2, k × h / 2), scaled to the reel's width, so the window shows one symbol centred on its middle line
// y = h / 2 and halves of its neighbours on its edges. The strip wraps around after n pitches.
//
// Motion: the reel runs down at 2000 pixels a second until it has been told to stop and its target symbol
// has passed below the window, then back up at 600 pixels a second until the target reaches the middle
// line, where it settles with every symbol on the pitch grid (speed −1).
class RKSlot : public eng::Ref {
public:
    // Autoreleased; the machine keeps it.
    static RKSlot* create(const eng::Size& size);
    ~RKSlot() override;

    void setPostion(const eng::Vec2& position);
    void addToLayer(eng::Node* layer);
    // Appends (and keeps) the sprite, scaled to the reel's width, at the next place of the strip.
    void addItem(eng::Sprite* sprite);
    // Lays the strip out, turns it by a random number of whole pitches (rand() as the machine draws it),
    // and starts running down; a stop still pending from an earlier spin is dropped.
    void start();
    // One frame of motion.
    void spin(float dt);
    // The target at once; the stopped flag after the delay.
    void stopAtItem(int index, float delay);
    void stopped();
    bool isSettled() const { return slowPhase && currentSpeed <= 0; }

    float baseSpeed = 2000;
    float currentSpeed = 2000;
    int target = -1;
    bool slowPhase = false;
    bool isStopped = false;
    eng::Vector<eng::Sprite*> items;
    eng::LayerColor* root = nullptr;  // retained
    eng::ClippingNode* clipper = nullptr;
    eng::Size size;

private:
    RKSlot() = default;
    bool init(const eng::Size& reelSize);
    void settle();
};
