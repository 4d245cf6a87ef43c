// A three-reel slot machine: spins its reels, decides the outcome with fixed win odds, stops each reel on
// its target one after another, then calls its win or lose handler. It knows nothing of prizes.
#pragma once

#include <functional>
#include <string>

#include "engine/base/RefContainers.h"
#include "engine/scene/Layer.h"
#include "engine/scene/WeakNodePtr.h"

class RKSlot;

// A process-wide singleton (getInstance; it keeps its own reference, so it outlives every screen that shows
// it). Use per screen opening: setSlotSize, initMachine, the handlers, addItem for each symbol,
// setSlotPosition for reels 1 to 3, addToLayer; per spin: start, then stop.
//
// Random draws, all from rand() (or the test source), in this order: start takes, for reels 1, 2, 3, one
// discarded draw and one draw per turn of its strip while the turn count stays below the draw; stop takes
// a = draw % odds, i1 = draw % symbols and, only when a ≠ 0, i2 and i3 the same way. A spin wins when
// i1 = i2 = i3; its handler runs 0.9 s after stop, while reels 2 and 3 are still turning.
class RKSlotMachine : public eng::Layer {
public:
    static RKSlotMachine* getInstance();
    static void destroyInstance();
    // The generator of every draw: rand() unless a test gives its own (an empty function restores rand()).
    static void setRandomSource(std::function<int()> source);
    static int draw();

    // Reel size for the reels made by the next initMachine.
    void setSlotSize(const eng::Size& size);
    // Win odds 2, no symbols, three new reels at (0, 100), (150, 100), (300, 100); the earlier reels go.
    void initMachine();
    // Reel 1 to 3; another number is logged ("number slot is wrong") and changes nothing.
    void setSlotPosition(int number, const eng::Vec2& position);
    // One sprite of the frame on each reel.
    void addItem(const std::string& frameName);
    // Moves the machine into the layer (out of any earlier one).
    void addToLayer(eng::Node* layer);

    // The handlers; one whose target has gone is taken as not set up. clearCallBacks forgets both.
    template <class T>
    void setUpRightCallBack(T* target, void (T::*member)()) {
        rightTarget = target;
        rightHandler = [target, member] { (target->*member)(); };
    }
    template <class T>
    void setUpWrongCallBack(T* target, void (T::*member)()) {
        wrongTarget = target;
        wrongHandler = [target, member] { (target->*member)(); };
    }
    void clearCallBacks();

    // Winning symbol −1, every reel started, the per-frame step scheduled.
    void start();
    // Decides the outcome and stops the reels; the handler 0.9 s later. Nothing without symbols (logged).
    void stop();
    // The outcome rule alone: the three targets, in the order of the draws; the winning symbol, or −1.
    int drawOutcome(int& i1, int& i2, int& i3);
    void rightCallBack();
    void wrongCallBack();
    void update(float dt) override;

    RKSlot* getSlot(int number) const;
    // True when every reel has settled on its target.
    bool allSettled() const;

    int winOdds = 2;
    int symbolCount = 0;
    int winningSymbol = -1;
    eng::Vector<RKSlot*> slots;
    eng::Size slotSize = eng::Size(150, 360);

private:
    RKSlotMachine() = default;
    static RKSlotMachine* s_instance;
    eng::WeakNodePtr rightTarget;
    eng::WeakNodePtr wrongTarget;
    std::function<void()> rightHandler;
    std::function<void()> wrongHandler;
};
