// The pause overlay of a battle: the level's missions with the stars already earned, the current daily task
// and the unclaimed achievements (all read-only), continue, and restart or quit through the confirmation
// dialog. While it exists the battle's frame loop holds.
#pragma once

#include <string>

#include "core/Overlay.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace eng {
class Timeline;
}

class Level;

// Opening (the HUD's pause button): create(); levelId = ...; addToCurrentScene(); loadMission(level).
// Entering the stage plays "in", fills the daily-task and achievement boards and shows the banner ad.
class LayerPause : public Overlay<eng::Layer> {
public:
    static constexpr OverlayPlace kPlace{"LayerPause", 2, true};

    static LayerPause* create();
    ~LayerPause() override;
    bool init() override;
    void onEnter() override;

    // True when the running scene has a child "LayerPause".
    static bool have();
    // The pause overlay of the running scene, or none.
    static LayerPause* current();
    // Adds the overlay to the running scene at z-order 2 under "LayerPause".
    void addToCurrentScene();

    void loadMission(Level* level);
    void loadTodayTask();
    void loadAchievement();
    // The read-only mission row.
    void infoMission_Pause(eng::Node* row, const std::string& text, int level, const std::string& key);

    // Play the clip "in" or "out" once and return its length in seconds.
    float in();
    float out();
    // Hides the banner ad, plays "out" and removes the overlay after it.
    void removeThis();

    void continueBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void replayBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void menuBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);

    int levelId = 0;  // handed to the confirmation dialog
    eng::Timeline* timeline = nullptr;
    eng::Node* missionBoard = nullptr;
    eng::Node* todayBoard = nullptr;
    eng::Node* achievementBoard = nullptr;

protected:
    LayerPause() : Overlay(kPlace) {}

private:
    void openQuestion(int type);
};
