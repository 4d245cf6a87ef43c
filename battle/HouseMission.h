// The house to defend: zombies try to get in; its label counts them ("%d/%d"), and the battle is lost when
// as many got in as it allows.
#pragma once

#include <string>

#include "battle/ActorKit.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {
class Node;
class Timeline;
namespace ui {
class Text;
}
}  // namespace eng

// Ownership: `create` hands out the first reference (no automatic release); the battle controller keeps it.
class HouseMission : public eng::Ref {
public:
    static HouseMission* create();
    bool init();
    static std::string fileName() { return "cos/house_mission.csb"; }
    void setSprite(eng::Node* node);
    eng::Rect boundingBox() const;
    // count more zombies got in: the label and the "in" clip.
    void plusEnemy(int count);

    // ---- the house: node, body box, label and its "in" clip; how many zombies it allows in and how many
    // got in ----
    eng::Node* node = nullptr;
    eng::Node* sizeNode = nullptr;
    eng::ui::Text* infoText = nullptr;
    int allowed = 0;
    int entered = 0;
    eng::Timeline* timeline = nullptr;
    ActorClip clipIn;

protected:
    HouseMission() = default;

private:
    void showLabel();
};
