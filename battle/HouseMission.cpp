/*
 * Tallies the zombies that got into the defended house and shows the tally against the allowed
 * number; setSprite binds the label and clip that plusEnemy later writes to and plays.
 */
#include "battle/HouseMission.h"

#include <string>

#include "engine/designer/Timeline.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

HouseMission* HouseMission::create() {
    return new HouseMission();
}

bool HouseMission::init() {
    entered = 0;
    return true;
}

void HouseMission::showLabel() {
    if (infoText) infoText->setString(std::to_string(entered) + "/" + std::to_string(allowed));
}

void HouseMission::setSprite(eng::Node* newNode) {
    node = newNode;
    sizeNode = node ? node->getChildByName("size") : nullptr;
    timeline = timelineOf(node);
    infoText = node ? dynamic_cast<eng::ui::Text*>(node->getChildByName("info")) : nullptr;
    // Needs infoText bound just above, and shows the right limit only if allowed is already set.
    showLabel();
    clipIn = readClip(timeline, "in");
}

eng::Rect HouseMission::boundingBox() const {
    if (!node || !sizeNode) return eng::Rect(-5000, -5000, 1, 1);
    return actorBox(node, sizeNode, false);
}

void HouseMission::plusEnemy(int count) {
    entered += count;
    showLabel();
    playClipOnce(timeline, clipIn);
}
