// The three-reel slot machine.
#include "screens/RKSlotMachine.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/io/Log.h"
#include "engine/scene/Sprite.h"
#include "screens/RKSlot.h"

// Drives three reels from one update step and decides each spin's result by random draws before
// the reels show it. initMachine makes empty reels, addItem fills them alike, start sets them
// running, and stop draws the targets, hands one to each reel and schedules the win or lose
// handler. The reels only display the outcome; winningSymbol holds it from stop until the next
// start or initMachine. Reels must exist before symbols are added.
RKSlotMachine* RKSlotMachine::s_instance = nullptr;

namespace {

// An empty function means std::rand. As a function-local static it is built on first use, whatever
// the order of static initialization.
std::function<int()>& randomSource() {
    static std::function<int()> source;
    return source;
}

// The steps of 150 equal the default reel width, so reels of that size stand edge to edge.
const eng::Vec2 kReelPlaces[] = {eng::Vec2(0, 100), eng::Vec2(150, 100), eng::Vec2(300, 100)};

}  // namespace

RKSlotMachine* RKSlotMachine::getInstance() {
    if (!s_instance) {
        s_instance = new (std::nothrow) RKSlotMachine();
        if (s_instance && !s_instance->init()) {
            delete s_instance;
            s_instance = nullptr;
        }
    }
    return s_instance;
}

// The instance was never autoreleased, so this release gives up the reference from new. The random
// source is reset even when no machine exists.
void RKSlotMachine::destroyInstance() {
    if (s_instance) {
        s_instance->removeFromParentAndCleanup(true);
        s_instance->release();
        s_instance = nullptr;
    }
    randomSource() = nullptr;
}

void RKSlotMachine::setRandomSource(std::function<int()> source) {
    randomSource() = std::move(source);
}

int RKSlotMachine::draw() {
    const std::function<int()>& source = randomSource();
    return source ? source() : std::rand();
}

void RKSlotMachine::setSlotSize(const eng::Size& size) {
    slotSize = size;
}

void RKSlotMachine::initMachine() {
    winOdds = 2;
    symbolCount = 0;
    winningSymbol = -1;
    // The reels of an earlier opening go with their nodes.
    slots.clear();
    for (const eng::Vec2& place : kReelPlaces) {
        RKSlot* slot = RKSlot::create(slotSize);
        // A reel that could not be made is skipped, so later ones move up a number, and stop then
        // refuses to run with fewer than three.
        if (!slot) continue;
        slot->setPostion(place);
        slot->addToLayer(this);
        slots.pushBack(slot);
    }
}

void RKSlotMachine::setSlotPosition(int number, const eng::Vec2& position) {
    RKSlot* slot = getSlot(number);
    if (!slot) {
        eng::log("number slot is wrong");
        return;
    }
    slot->setPostion(position);
}

// A node has one parent, so each reel gets its own sprite. The order of these calls gives the
// symbol indexes that drawOutcome returns.
void RKSlotMachine::addItem(const std::string& frameName) {
    for (RKSlot* slot : slots) slot->addItem(eng::Sprite::createWithSpriteFrameName(frameName));
    ++symbolCount;
}

// Removal with cleanup also ends the scheduled update and any pending handler call, so a machine
// moved during a spin needs a new start.
void RKSlotMachine::addToLayer(eng::Node* layer) {
    if (!layer) return;
    retain();
    removeFromParentAndCleanup(true);
    layer->addChild(this);
    release();
}

void RKSlotMachine::clearCallBacks() {
    rightTarget.reset();
    wrongTarget.reset();
    rightHandler = nullptr;
    wrongHandler = nullptr;
}

void RKSlotMachine::start() {
    winningSymbol = -1;
    for (RKSlot* slot : slots) slot->start();
    scheduleUpdate();
}

void RKSlotMachine::update(float dt) {
    for (RKSlot* slot : slots) slot->spin(dt);
}

// Needs at least one symbol, which stop checks, and draws that are not negative. With odds 2 and 6
// symbols, draws 8, 10 give a = 0 and symbol 4 on all reels; draws 7, 4, 9, 10 give 4, 3, 4 and
// -1. Chance matches count too, so the win rate is 1/2 + 1/2 × 1/36, about 51%.
int RKSlotMachine::drawOutcome(int& i1, int& i2, int& i3) {
    const int odds = winOdds > 0 ? winOdds : 1;
    const int a = draw() % odds;
    i1 = draw() % symbolCount;
    i2 = i3 = i1;
    if (a != 0) {
        i2 = draw() % symbolCount;
        i3 = draw() % symbolCount;
    }
    return i1 == i2 && i2 == i3 ? i1 : -1;
}

void RKSlotMachine::stop() {
    if (symbolCount < 1 || slots.size() < 3) {
        eng::log("slot machine has no symbols");
        return;
    }
    int i1 = 0, i2 = 0, i3 = 0;
    const int winner = drawOutcome(i1, i2, i3);
    slots.at(0)->stopAtItem(i1, 0.8f);
    slots.at(1)->stopAtItem(i2, 2.0f);
    slots.at(2)->stopAtItem(i3, 3.5f);
    winningSymbol = winner;
    const bool won = winner >= 0;
    // The handler follows the clock, not the reels; use allSettled to learn when they rest. The
    // result is captured by value, so a later change of winningSymbol cannot alter which handler
    // runs.
    runAction(eng::Sequence::create(eng::DelayTime::create(0.9f), eng::CallFunc::create([this, won] {
                                        if (won) {
                                            rightCallBack();
                                        } else {
                                            wrongCallBack();
                                        }
                                    }),
                                    nullptr));
}

void RKSlotMachine::rightCallBack() {
    // The handler holds a raw pointer to its target; the weak pointer beside it tells whether that
    // target still exists, so it must be tested before the call.
    if (!rightHandler || !rightTarget) {
        eng::log("not set up for right call back");
        return;
    }
    rightHandler();
}

void RKSlotMachine::wrongCallBack() {
    if (!wrongHandler || !wrongTarget) {
        eng::log("not set up for wrong call back");
        return;
    }
    wrongHandler();
}

RKSlot* RKSlotMachine::getSlot(int number) const {
    if (number < 1 || number > static_cast<int>(slots.size()) || number > 3) return nullptr;
    return slots.at(number - 1);
}

// False without reels, and also before a first spin, since a reel counts as settled only after its
// slow phase.
bool RKSlotMachine::allSettled() const {
    for (RKSlot* slot : slots) {
        if (!slot->isSettled()) return false;
    }
    return !slots.empty();
}
