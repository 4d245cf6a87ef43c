// The boot screen: a black screen with the maker's logo while the game loads one step per frame.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/LayerColor.h"

namespace eng {
class Scene;
}

// The number of the next loading step (0 to 37; 37 names no step).
extern int loadType;

// Frame 1 loads the saved progress and the data tables; frame 2 seeds the first-run defaults and reads
// the first designer file; each later frame reads one more designer file into the node cache; then one
// frame caches the level maps. What was loaded lives for the process, so a boot screen started again
// (after a data reset) only seeds the defaults and changes scene. After the loading it waits just over
// one second, then changes scene one second later: to the story on a first run whose map version has an
// unseen story, else to the main menu.
class LayerWelcome : public eng::LayerColor {
public:
    static constexpr int kLastStep = 37;

    static LayerWelcome* create();
    // A new scene holding a new boot screen, after removing every host-message handler.
    static eng::Scene* createScene();

    bool init() override;
    void update(float dt) override;

    // A 1 s delay, then changeSceneMenu.
    void animationChangeScene();
    void changeSceneMenu();

    // The designer files read by the loading steps 2 to 35, in step order.
    static const std::vector<std::string>& bootDesignerFiles();
    // Caches "maps/map%s.tmx" of level 1, 2, ... (each level's current map version) up to the first
    // that cannot be loaded; the number of maps cached.
    static int cacheLevelMaps();

    static bool hasLoadedBootData();
    static float getWelcomeWaitTime();
    // Forgets what the process loaded, as a new process would start.
    static void reset();

protected:
    LayerWelcome() = default;

private:
    void seedFirstRunDefaults();
    void runLoadingStep(int step);
};
