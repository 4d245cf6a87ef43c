// Small pieces shared by the street's actors (zombies, bosses, villager, houses, cars): clip records read
// from a designer timeline, clip playing with durations in seconds, and the world boxes of child nodes.
#pragma once

#include <string>

#include "engine/base/Types.h"

namespace eng {
class Node;
class Timeline;
namespace ui {
class LoadingBar;
}
}  // namespace eng

// One clip record (frames). start -1 marks a record not filled yet (or a clip the timeline lacks).
struct ActorClip {
    int start = -1;
    int end = -1;
    bool filled() const { return start >= 0; }
    // (end - start) / 60 s; 0 for a record without a clip.
    float duration() const { return filled() && end > start ? (end - start) / 60.0f : 0.0f; }
};

// The timeline's clip of that name, or an unfilled record.
ActorClip readClip(eng::Timeline* timeline, const std::string& name);
// Fills the record from the timeline when it is not filled yet.
const ActorClip& fillClip(ActorClip& clip, eng::Timeline* timeline, const std::string& name);
// Plays start ... end once; returns the duration. Nothing (0) without a timeline or clip.
float playClipOnce(eng::Timeline* timeline, const ActorClip& clip);
// Plays start ... end - 1 looped (start ... start when the clip is one frame long).
void playClipLoopedShort(eng::Timeline* timeline, const ActorClip& clip);
// Plays start ... end looped.
void playClipLooped(eng::Timeline* timeline, const ActorClip& clip);
// The node's timeline (its user object), or none.
eng::Timeline* timelineOf(eng::Node* node);

// The box of `child` in world space: its box in its parent, the origin converted to world space; when
// `mirror` and the actor node's x scale is negative, the origin moves one scaled width to the left. The size
// stays unscaled. An empty rectangle without actor or child.
eng::Rect actorBox(eng::Node* actor, eng::Node* child, bool mirror);
// The loading bar "hpBar" inside `bone`, or none.
eng::ui::LoadingBar* hpBarOf(eng::Node* bone);
