// The title screen: the title music, a short timed intro with sound effects, the daily reset when a new
// day has begun, and one play button that opens the story of the current chapter once, else the level map.
#pragma once

#include "engine/events/EventKeyboard.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace eng {
class Timeline;
}

// Use: create(); replaceScene(). Opened by the boot, the level map's back button and back key, and the
// win screen.
class LayerMenu : public eng::Layer {
public:
    static LayerMenu* create();
    ~LayerMenu() override;
    // Reports "LAYER_MENU", writes the save file, runs the daily reset when it is due, shows
    // "cos/layer_menu.csb", starts the title music and the intro, and takes key events.
    bool init() override;
    // Makes sure the upgrade tables are loaded, plays "show_up" and hides the banner ad.
    void onEnter() override;
    // Any key: the click only (the exit alert it calls does nothing).
    void onKeyReleased(eng::EventKeyboard::KeyCode code, eng::Event* event) override;

    // Alone in a new scene at z-order 1 (no name), shown with a 0.4 s fade.
    void replaceScene();

    // "playbtn": the story of the current map version when it has one and it is unseen (its flag is set
    // first), else the level map.
    void playBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);

    eng::Timeline* menuTimeline = nullptr;

protected:
    LayerMenu() = default;

private:
    void runIntro();
    void pulsePlayButton();
    eng::Node* playButton = nullptr;
};
