// One bone of an armature: a node placed by the bone's pose, holding its picture and its child bones.
#pragma once

#include "engine/effects/ArmatureData.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite;

// Named after its bone. The picture is a sprite child at the bone's origin; a picture that cannot be
// found leaves the bone without one (logged).
class Bone : public Node {
public:
    static Bone* create(const BoneData& data);
    virtual bool initWithData(const BoneData& data);

    const BoneData& getBoneData() const { return _data; }
    Sprite* getDisplay() const { return _display; }

    void applyPose(const BonePose& pose);
    BonePose currentPose() const;

protected:
    Bone() = default;

private:
    BoneData _data;
    Sprite* _display = nullptr;  // a child, kept alive by the child list
};

}  // namespace eng
