// The spin screen: one money a spin runs the three-reel slot machine for about eight seconds with its sounds
// and clips, and three equal symbols win that symbol's prize (a boost item, coins or money) with a pop-up.
#pragma once

#include "core/Overlay.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace eng {
class Timeline;
namespace ui {
class Button;
}
}  // namespace eng

// Use: create(); addToCurrentScene(). Opened by the level map's spin button.
//
// A spin from its press (t = 0): the money is taken and "spin_times" credited at once; the reels start at
// 0.5 s with a tick sound every 0.1 s; the machine is stopped at 4.0 s ("sfx/sounds_spin_done.mp3"); its
// handler runs at 4.9 s and enables the buttons again; the ticks end at 7.8 s; the prize (or the fail
// sound) comes at 8.1 s and the win pop-up opens at 10.1 s.
//
// A spin that has been paid for is never lost: closing the screen before its prize is granted grants it
// then (deciding the outcome at once when the machine has not been stopped yet), without the pop-up.
class LayerSpin : public Overlay<eng::Layer> {
public:
    static constexpr OverlayPlace kPlace{"LayerSpin", 2, true};
    static constexpr int kTickTag = 232;
    static constexpr int kNodeTag = 1001;

    static LayerSpin* create();
    ~LayerSpin() override;
    // The sheet "res/slotmachine.plist", "cos/layer_spin.csb" playing "in", its buttons, and the machine
    // set up with the eleven symbols on the three placeholders.
    bool init() override;
    // Shows the banner ad.
    void onEnter() override;

    // Adds it to the running scene at z-order 2 under "LayerSpin".
    void addToCurrentScene();
    // Hides the banner, removes the screen (its timers stop with it) and drops the sheet's frames.
    void removeThis();
    // True when the running scene has a child "LayerSpin".
    static bool have();

    void spinCallback(eng::Ref* sender, eng::ui::TouchEventType type);
    void backCallback(eng::Ref* sender, eng::ui::TouchEventType type);
    // The machine's handlers.
    void winSpin();
    void loseSpin();
    // The win pop-up for symbol k (1 to 11).
    void rewardEffect(int k);
    void updateCoin(float dt);

    // The prize of symbol k into the saved progress, and the level map's labels; nothing outside 1 to 11.
    static void grantPrize(int k);

    eng::Timeline* timeline = nullptr;  // retained
    eng::ui::Button* closeButton = nullptr;
    eng::ui::Button* spinButton = nullptr;

protected:
    LayerSpin() : Overlay(kPlace) {}

private:
    void startReels();
    void stopReels();
    void stopSpinTicks();
    void grantSpinPrize(int k);
    void openWinPopup();
    void closeWinPopup(eng::Ref* sender, eng::ui::TouchEventType type);
    void setButtonsEnabled(bool enabled);
    // Pays what the spin under way or the prize still pending owes (the screen is closing).
    void settleOwed();

    bool spinning = false;        // from the press until the machine's handler
    bool machineStopped = false;  // the outcome of the spin under way is drawn
    int pendingPrize = 0;         // k of a won prize not granted yet
    bool closing = false;
    int spins = 0;  // spins pressed on this screen
};
