#include "battle/ActorKit.h"

#include "engine/designer/Timeline.h"
#include "engine/scene/Node.h"
#include "engine/ui/LoadingBar.h"

ActorClip readClip(eng::Timeline* timeline, const std::string& name) {
    ActorClip clip;
    if (!timeline) return clip;
    if (auto info = timeline->getAnimationInfo(name)) {
        clip.start = info->startIndex;
        clip.end = info->endIndex < info->startIndex ? info->startIndex : info->endIndex;
    }
    return clip;
}

const ActorClip& fillClip(ActorClip& clip, eng::Timeline* timeline, const std::string& name) {
    if (!clip.filled()) clip = readClip(timeline, name);
    return clip;
}

float playClipOnce(eng::Timeline* timeline, const ActorClip& clip) {
    if (!timeline || !clip.filled()) return 0;
    timeline->gotoFrameAndPlay(clip.start, clip.end, false);
    return clip.duration();
}

void playClipLoopedShort(eng::Timeline* timeline, const ActorClip& clip) {
    if (!timeline || !clip.filled()) return;
    timeline->gotoFrameAndPlay(clip.start, clip.end > clip.start ? clip.end - 1 : clip.start, true);
}

void playClipLooped(eng::Timeline* timeline, const ActorClip& clip) {
    if (!timeline || !clip.filled()) return;
    timeline->gotoFrameAndPlay(clip.start, clip.end, true);
}

eng::Timeline* timelineOf(eng::Node* node) {
    return node ? dynamic_cast<eng::Timeline*>(node->getUserObject()) : nullptr;
}

eng::Rect actorBox(eng::Node* actor, eng::Node* child, bool mirror) {
    if (!actor || !child) return eng::Rect();
    eng::Rect box = child->getBoundingBox();
    eng::Vec2 origin = box.origin;
    if (eng::Node* parent = child->getParent()) origin = parent->convertToWorldSpace(origin);
    float scaleX = actor->getScaleX();
    if (mirror && scaleX < 0) origin.x += box.size.width * scaleX;
    return eng::Rect(origin, box.size);
}

eng::ui::LoadingBar* hpBarOf(eng::Node* bone) {
    return bone ? dynamic_cast<eng::ui::LoadingBar*>(bone->getChildByName("hpBar")) : nullptr;
}
