// The spin screen.
#include "screens/LayerSpin.h"

#include <cstdio>
#include <new>
#include <string>

#include "core/Kit.h"
#include "core/NodeLookup.h"
#include "core/OverlayKit.h"
#include "core/SaveLoadData.h"
#include "core/Sound.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/designer/Timeline.h"
#include "engine/scene/Creation.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "screens/LayerAchievement.h"
#include "screens/LoadoutKit.h"
#include "screens/RKSlotMachine.h"
#include "services/Rklog.h"

namespace {

// Runs a slot machine screen: it takes the price, drives the reels and sounds by timed actions,
// and pays out the winning symbol. A press in spinCallback schedules startReels and stopReels; the
// machine then calls winSpin or loseSpin, and a win is granted after a further delay. The flags
// spinning and machineStopped and the value pendingPrize record what is still owed at any moment.
// removeThis relies on them through settleOwed, so they must be updated together with the steps
// they describe. The machine is a shared object that outlives the screen, which is why it is given
// callbacks in init and stripped of them on leaving.
const char* const kSheet = "res/slotmachine.plist";
const char* const kSpinFile = "cos/layer_spin.csb";
const char* const kWinFile = "cos/layer_spin_win.csb";
// Sizes the prize table and bounds the loop that adds the symbols, so frames, machine and prizes
// must be extended together.
const int kSymbols = 11;

// Symbols count from 1 here, so k = 3 names "sm_item3.png", while the machine's winningSymbol
// counts from 0. Hence the + 1 wherever a machine result is turned into k.
std::string symbolFrame(int k) {
    char name[32];
    std::snprintf(name, sizeof name, "sm_item%d.png", k);
    return name;
}

void play(const char* file) {
    Sound::getInstance()->PlaySoundEffect(file, false);
}

// The prizes by symbol k: an item, or an amount of coins or of money.
struct Prize {
    // Null when the prize is not an item; likewise a zero amount below means that nothing of that
    // currency is paid.
    const char* item;
    int coins;
    int money;
};
// Entry k - 1 belongs to symbol k, in the order in which init adds the frames. Symbol 9, for
// example, is entry 8 and pays 5 money.
const Prize kPrizes[kSymbols] = {
    {"boost_health", 0, 0}, {nullptr, 500, 0},   {"boost_streng", 0, 0}, {nullptr, 1000, 0},
    {"boost_invi", 0, 0},   {"boost_car", 0, 0}, {"boost_fuel", 0, 0},   {nullptr, 1000, 0},
    {nullptr, 0, 5},        {nullptr, 100, 0},   {nullptr, 2000, 0},
};

}  // namespace

LayerSpin* LayerSpin::create() {
    return eng::finishCreation(new (std::nothrow) LayerSpin());
}

LayerSpin::~LayerSpin() {
    // Balances the retain in init; the pointer stays null when the layout or its timeline could
    // not be loaded.
    if (timeline) timeline->release();
}

bool LayerSpin::init() {
    if (!Layer::init()) return false;
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    eng::Node* root = eng::DesignerLoader::createNode(kSpinFile);
    if (!root) return true;
    root->setTag(kNodeTag);
    showLayout(root);
    if (Kit::getRatio() == 1.333f) root->setScale(0.9f);
    timeline = eng::DesignerLoader::createTimeline(kSpinFile);
    if (timeline) {
        // The screen plays further clips from this timeline until it closes, so it holds a
        // reference of its own.
        timeline->retain();
        root->runAction(timeline);
        OverlayKit::playOnce(timeline, "in");
    }
    eng::Node* control = getNodeByPath(root, "Board/control");
    if (!control) return true;
    closeButton = dynamic_cast<eng::ui::Button*>(
        OverlayKit::attach(control, "closeBtn", this, &LayerSpin::backCallback));
    spinButton = dynamic_cast<eng::ui::Button*>(
        OverlayKit::attach(control, "btn_spin", this, &LayerSpin::spinCallback));

    // The machine is shared, so its handlers must be set to this screen here and cleared again in
    // removeThis.
    RKSlotMachine* machine = RKSlotMachine::getInstance();
    machine->setSlotSize(eng::Size(150, 360));
    machine->initMachine();
    machine->setUpWrongCallBack(this, &LayerSpin::loseSpin);
    machine->setUpRightCallBack(this, &LayerSpin::winSpin);
    for (int k = 1; k <= kSymbols; ++k) machine->addItem(symbolFrame(k));
    for (int n = 1; n <= 3; ++n) {
        eng::Node* place = control->getChildByName("slot" + std::to_string(n));
        if (!place) continue;
        const eng::Vec2 at = place->getPosition();
        // The offsets are half of the 150 by 360 slot size set above: a placeholder at (200, 300)
        // puts the slot at (125, 120).
        machine->setSlotPosition(n, eng::Vec2(at.x - 75, at.y - 180));
    }
    machine->addToLayer(control->getChildByName("layer"));
    return true;
}

void LayerSpin::onEnter() {
    Layer::onEnter();
    showBanner();
}

void LayerSpin::addToCurrentScene() {
    joinScene();
}

void LayerSpin::removeThis() {
    // Debts are settled first, because leaving stops the timer that would have granted a pending
    // prize.
    settleOwed();
    // Leaving the scene may drop the last outside reference, and this method can itself be running
    // from one of the screen's own actions. The extra reference lasts until the final release,
    // after which no member may be touched.
    retain();
    leaveNow();
    // The machine outlives the screen; it must not call back into it.
    RKSlotMachine* machine = RKSlotMachine::getInstance();
    machine->clearCallBacks();
    machine->removeFromParentAndCleanup(true);
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    release();
}

bool LayerSpin::have() {
    return inScene(kPlace.name);
}

void LayerSpin::setButtonsEnabled(bool enabled) {
    // Either pointer is null when the layout lacks that button.
    if (spinButton) spinButton->setEnabled(enabled);
    if (closeButton) closeButton->setEnabled(enabled);
}

// ---- a spin ----

void LayerSpin::spinCallback(eng::Ref*, eng::ui::TouchEventType type) {
    // The closing test refuses a new paid spin during the half second in which the "out" clip
    // plays.
    if (type != eng::ui::TouchEventType::ENDED || closing) return;
    const int money = SaveLoadData::loadTotalMoney(0);
    // A spin costs 1 money; with less, the offer is shown and no state has changed yet.
    if (money < 1) {
        LoadoutKit::offerMoney(0);
        return;
    }
    LayerAchievement::creditAchievement("spin_times");
    SaveLoadData::saveTotalMoney(money - 1);
    LoadoutKit::mapMoney(money - 1);
    // Set as soon as the money is taken, so that settleOwed knows of the spin even before the
    // reels start.
    spinning = true;
    machineStopped = false;
    setButtonsEnabled(false);
    Rklog::i("spin start");
    OverlayKit::playOnce(timeline, "play");
    runAction(eng::Sequence::create(eng::DelayTime::create(0.5f),
                                    eng::CallFunc::create([this] { startReels(); }), nullptr));
    // The ticks belong to the latest spin: an earlier spin's end of ticks leaves a newer spin's alone.
    const int spin = ++spins;
    runAction(eng::Sequence::create(eng::DelayTime::create(4.0f),
                                    eng::CallFunc::create([this] { stopReels(); }),
                                    eng::DelayTime::create(3.8f), eng::CallFunc::create([this, spin] {
                                        // The buttons return at 4.9 s but the ticks end at 7.8 s.
                                        // If a second spin is pressed at 6 s, spins is 2 when the
                                        // first spin's callback arrives with 1, and the newer
                                        // ticks go on.
                                        if (spin == spins) stopSpinTicks();
                                    }),
                                    nullptr));
    OverlayKit::click();
}

void LayerSpin::startReels() {
    RKSlotMachine::getInstance()->start();
    // The reels of an earlier spin turn no longer: its ticks, still running, give way to these.
    stopSpinTicks();
    auto* ticks = eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(0.1f), eng::CallFunc::create([] { play("sfx/sounds_spin.mp3"); }), nullptr));
    // The tag is how stopSpinTicks finds the endless action again.
    ticks->setTag(kTickTag);
    runAction(ticks);
}

void LayerSpin::stopReels() {
    play("sfx/sounds_spin_done.mp3");
    RKSlotMachine::getInstance()->stop();
    // From here settleOwed takes the machine's winningSymbol instead of drawing an outcome itself.
    machineStopped = true;
    OverlayKit::playOnce(timeline, "done");
}

void LayerSpin::stopSpinTicks() {
    stopActionByTag(kTickTag);
}

void LayerSpin::winSpin() {
    // Copied into the callback by value, since the machine's result may change before the 3.2 s
    // have passed.
    const int k = RKSlotMachine::getInstance()->winningSymbol + 1;
    Rklog::i("win item %d", k);
    spinning = false;
    // One slot is enough: the next spin's handler comes about 4.9 s after its press, later than
    // the 3.2 s this prize waits.
    pendingPrize = k;
    runAction(eng::Sequence::create(eng::DelayTime::create(3.2f),
                                    eng::CallFunc::create([this, k] { grantSpinPrize(k); }), nullptr));
    // Enabled before the prize is granted, so the player may spin again or close meanwhile;
    // pendingPrize covers the closing.
    setButtonsEnabled(true);
}

void LayerSpin::loseSpin() {
    Rklog::i("win item %d", RKSlotMachine::getInstance()->winningSymbol + 1);
    spinning = false;
    runAction(eng::Sequence::create(eng::DelayTime::create(3.2f),
                                    eng::CallFunc::create([] { play("sfx/sounds_spin_fail.mp3"); }),
                                    nullptr));
    setButtonsEnabled(true);
}

void LayerSpin::grantSpinPrize(int k) {
    // Cleared so that a later settleOwed does not pay the same prize twice.
    if (pendingPrize == k) pendingPrize = 0;
    rewardEffect(k);
    grantPrize(k);
}

void LayerSpin::grantPrize(int k) {
    // Keeps k - 1 inside the table; other values change neither the savings nor the labels.
    if (k < 1 || k > kSymbols) return;
    const Prize& prize = kPrizes[k - 1];
    if (prize.item) SaveLoadData::saveItem(prize.item, 1);
    if (prize.coins) SaveLoadData::saveTotalCoin(SaveLoadData::loadTotalCoin(0) + prize.coins);
    if (prize.money) SaveLoadData::saveTotalMoney(SaveLoadData::loadTotalMoney(0) + prize.money);
    LoadoutKit::mapCoins(SaveLoadData::loadTotalCoin(0));
    LoadoutKit::mapMoney(SaveLoadData::loadTotalMoney(0));
}

void LayerSpin::settleOwed() {
    // Both debts can exist at once: an earlier win may still be waiting while a newer spin is
    // already running.
    if (pendingPrize) {
        grantPrize(pendingPrize);
        pendingPrize = 0;
    }
    if (!spinning) return;
    spinning = false;
    RKSlotMachine* machine = RKSlotMachine::getInstance();
    int winner = machine->winningSymbol;
    // Before the stop there is no result for this spin yet, so one is drawn now. The three reel
    // values are required by the call but not used here.
    if (!machineStopped && machine->symbolCount > 0) {
        int i1 = 0, i2 = 0, i3 = 0;
        winner = machine->drawOutcome(i1, i2, i3);
    }
    // A negative winner means a lost spin. Winner 8 becomes symbol 9 and pays 5 money.
    if (winner >= 0) grantPrize(winner + 1);
}

// ---- the win pop-up ----

void LayerSpin::rewardEffect(int k) {
    play("sfx/sounds_spin_win.mp3");
    // The name identifies the open pop-up: while one still carries it, a further win reuses that
    // pop-up and only changes its picture.
    eng::Node* popup = getChildByName("slotWin");
    if (!popup) {
        popup = eng::DesignerLoader::createNode(kWinFile);
        if (!popup) return;
        popup->setName("slotWin");
        showLayout(popup);
        OverlayKit::attach(popup->getChildByName("Board"), "okBtn", this, &LayerSpin::closeWinPopup);
    }
    eng::Node* item = getNodeByPath(popup, "Board/itemWin");
    if (auto* image = dynamic_cast<eng::ui::ImageView*>(item)) {
        image->loadTexture(symbolFrame(k), eng::ui::TextureResType::PLIST);
    } else if (auto* sprite = dynamic_cast<eng::Sprite*>(item)) {
        sprite->setSpriteFrame(symbolFrame(k));
    }
    // Runs on the pop-up, so removing the pop-up also cancels its opening.
    popup->runAction(eng::Sequence::create(eng::DelayTime::create(2.0f),
                                           eng::CallFunc::create([this] { openWinPopup(); }), nullptr));
}

void LayerSpin::openWinPopup() {
    play("sfx/sounds_spin_win2.mp3");
    eng::Node* popup = getChildByName("slotWin");
    eng::Timeline* clips = popup ? eng::DesignerLoader::createTimeline(kWinFile) : nullptr;
    if (!clips) return;
    popup->runAction(clips);
    // Frames 0 to 20 open the pop-up and frames 30 to 50 close it, both without looping.
    clips->gotoFrameAndPlay(0, 20, false);
}

void LayerSpin::closeWinPopup(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    eng::Node* popup = getChildByName("slotWin");
    if (!popup) return;
    OverlayKit::click();
    // Renamed at once, so that a prize won meanwhile opens a pop-up of its own.
    popup->setName("");
    // The half second leaves time for the closing clip before the node removes itself.
    popup->runAction(eng::Sequence::create(eng::DelayTime::create(0.5f), eng::RemoveSelf::create(), nullptr));
    if (eng::Timeline* clips = eng::DesignerLoader::createTimeline(kWinFile)) {
        popup->runAction(clips);
        clips->gotoFrameAndPlay(30, 50, false);
    }
}

// ---- closing ----

void LayerSpin::backCallback(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED || closing) return;
    // Set at once, so a second press cannot schedule removeThis again during the delay.
    closing = true;
    OverlayKit::click();
    OverlayKit::playOnce(timeline, "out");
    runAction(eng::Sequence::create(eng::DelayTime::create(0.5f),
                                    eng::CallFunc::create([this] { removeThis(); }), nullptr));
}

void LayerSpin::updateCoin(float) {}
