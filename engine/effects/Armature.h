// A skeletal armature: a node built from registered armature data, with bones as child nodes and an
// animation that plays its movements.
#pragma once

#include <string>

#include "engine/base/RefContainers.h"
#include "engine/effects/ArmatureAnimation.h"
#include "engine/effects/ArmatureData.h"
#include "engine/effects/Bone.h"
#include "engine/scene/Node.h"

namespace eng {

// The armature keeps its own copy of the data it was made from. Bones without a parent are its children;
// the others are children of their parent bones. The node is named after the armature data. The animation
// advances in the armature's per-frame update, so it runs only while the armature is on stage.
class Armature : public Node {
public:
    // An armature without bones or movements.
    static Armature* create();
    // nullptr (logged) when no armature data of that name is registered with the ArmatureDataManager.
    static Armature* create(const std::string& name);
    bool init() override;
    virtual bool init(const std::string& name);

    const ArmatureData& getArmatureData() const { return _data; }
    // The name the armature was created from ("" for the empty armature).
    const std::string& getArmatureName() const { return _data.name; }
    ArmatureAnimation* getAnimation() const { return _animation.get(); }
    // nullptr when there is no bone of that name.
    Bone* getBone(const std::string& name) const;
    // In the order of the data.
    const Vector<Bone*>& getBones() const { return _bones; }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

protected:
    Armature() = default;

private:
    void buildBones();

    ArmatureData _data;
    RefPtr<ArmatureAnimation> _animation;
    Vector<Bone*> _bones;  // retained, so that a bone taken out of the tree stays valid here
};

}  // namespace eng
