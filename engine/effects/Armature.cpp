// Building an armature's bone tree from registered data and driving its animation.
#include "engine/effects/Armature.h"

#include <new>

#include "engine/effects/ArmatureDataManager.h"
#include "engine/io/Log.h"
#include "engine/scene/Creation.h"

namespace eng {

// Turns registered armature data into a tree of bone nodes and drives its animation. The named
// init looks the data up, copies it and builds the bones from the copy. Entering the stage starts
// the per-frame update, which passes its time to the animation; leaving the stage ends it.
Armature* Armature::create() {
    return finishCreation(new (std::nothrow) Armature(), [](Armature* a) { return a->init(); });
}

Armature* Armature::create(const std::string& name) {
    return finishCreation(new (std::nothrow) Armature(), [&name](Armature* a) { return a->init(name); });
}

bool Armature::init() {
    if (!Node::init()) return false;
    _animation = ArmatureAnimation::create(this);
    return _animation.get() != nullptr;
}

bool Armature::init(const std::string& name) {
    const ArmatureData* data = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data) {
        log("Armature: no armature data named %s", name.c_str());
        return false;
    }
    if (!init()) return false;
    _data = *data;
    setName(name);
    buildBones();
    return true;
}

void Armature::buildBones() {
    // Parents stand before their children in the data, so getBone finds a parent already built. If
    // a bone could not be created it is skipped, and bones naming it as parent are attached to the
    // armature itself.
    for (const BoneData& data : _data.bones) {
        Bone* bone = Bone::create(data);
        if (!bone) continue;
        Bone* parent = data.parent.empty() ? nullptr : getBone(data.parent);
        if (parent)
            parent->addChild(bone, data.zOrder);
        else
            addChild(bone, data.zOrder);
        _bones.pushBack(bone);
    }
}

Bone* Armature::getBone(const std::string& name) const {
    for (Bone* bone : _bones)
        if (bone->getBoneData().name == name) return bone;
    return nullptr;
}

void Armature::update(float dt) {
    _animation->update(dt);
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

}  // namespace eng
