// A story scene: plays the story file of the current map version once and then moves on by itself: to the
// level map, or, on a fresh start, from the first part to the second and from the second into the battle
// of level 1.
#pragma once

#include "engine/scene/Node.h"

namespace eng {
class Timeline;
}

// Use: create(); replaceScene(). The caller sets the story-seen flag of the version it opens.
class LayerStory : public eng::Node {
public:
    static LayerStory* create();
    ~LayerStory() override;
    // Looks up the story of the current map version (storing "0_0" as the version of level 0 on a fresh
    // start, after the lookup), plays its "show" clip and schedules the end step one second after it. A
    // version without a story file, or a file that does not build, ends the story on its first frame.
    bool init() override;

    // Alone in a new scene at z-order 1 under the name "LayerStory", shown at once.
    void replaceScene();

    // The end step: the level map when a level is complete; else the second part of the fresh start,
    // or, once that has been seen, the battle of level 1 without a briefing.
    void endStory();

    // The seconds from the start of the scene to the end step.
    float getStoryLength() const { return storyLength; }

    eng::Timeline* storyTimeline = nullptr;

protected:
    LayerStory() = default;

private:
    float storyLength = 0;
    bool ended = false;
};
