// Building a bone from its data and moving it to a pose.
#include "engine/effects/Bone.h"

#include <algorithm>
#include <new>

#include "engine/io/Log.h"
#include "engine/scene/Creation.h"
#include "engine/scene/Sprite.h"

namespace eng {

// Turns bone data into a scene node: a copy of the data is kept, its pose becomes the node's
// position, rotation, scale and opacity, and its image becomes a sprite child. currentPose reads
// the node itself, not the stored data, so it reflects changes made after creation.
Bone* Bone::create(const BoneData& data) {
    return finishCreation(new (std::nothrow) Bone(), [&data](Bone* b) { return b->initWithData(data); });
}

bool Bone::initWithData(const BoneData& data) {
    if (!Node::init()) return false;
    _data = data;
    setName(data.name);
    setLocalZOrder(data.zOrder);
    applyPose(data.pose);
    if (!data.image.empty()) {
        Sprite* picture =
            data.imageIsFile ? Sprite::create(data.image) : Sprite::createWithSpriteFrameName(data.image);
        if (picture) {
            picture->setAnchorPoint(data.imageAnchor);
            addChild(picture);
            _display = picture;
        } else {
            // Creation still succeeds here, so getDisplay can return nullptr for a bone that names
            // an image.
            log("Bone %s: picture %s not found", data.name.c_str(), data.image.c_str());
        }
    }
    return true;
}

void Bone::applyPose(const BonePose& pose) {
    setPosition(pose.position);
    setRotation(pose.rotation);
    setScale(pose.scale.x, pose.scale.y);
    // Clamped before the cast, which would wrap: 300 would become 44 instead of 255.
    setOpacity(static_cast<uint8_t>(std::clamp(pose.opacity, 0, 255)));
}

BonePose Bone::currentPose() const {
    BonePose pose;
    pose.position = getPosition();
    pose.rotation = getRotation();
    pose.scale = Vec2(getScaleX(), getScaleY());
    pose.opacity = getOpacity();
    return pose;
}

}  // namespace eng
