/*
 * Turns timeline clips, node boxes and timers into the steps an actor takes each frame, and
 * carries strikes between attackers and targets as MBullet records. Playing a clip once returns
 * its length in seconds, which the actor keeps as its timer and counts down with stepTimedClip,
 * while delayed strikes count down beside it in delayRunsOut. A strike that lands enters the
 * battle through addStrikeRecord; shareOfHit works the other way and finds what a record costs one
 * target. Timers and speeds come in by reference and stay the actor's own.
 */
#include "battle/ActorKit.h"

#include <algorithm>
#include <cmath>

#include "battle/MBullet.h"
#include "battle/MainGame.h"
#include "battle/Weapon.h"
#include "core/Kit.h"
#include "core/OverlayKit.h"
#include "engine/designer/Timeline.h"
#include "engine/scene/Node.h"
#include "engine/ui/LoadingBar.h"

ActorClip readClip(eng::Timeline* timeline, const std::string& name) {
    ActorClip clip;
    if (!timeline) return clip;
    if (auto info = timeline->getAnimationInfo(name)) {
        clip.start = info->startIndex;
        // An end before the start is pulled up to it: 40 ... 35 becomes 40 ... 40, still a filled
        // record but with duration 0.
        clip.end = info->endIndex < info->startIndex ? info->startIndex : info->endIndex;
    }
    return clip;
}

const ActorClip& fillClip(ActorClip& clip, eng::Timeline* timeline, const std::string& name) {
    // A clip the timeline lacks stays unfilled, so it is looked up again on the next call.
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
    return OverlayKit::timelineOf(node);
}

eng::Rect actorBox(eng::Node* actor, eng::Node* child, bool mirror) {
    if (!actor || !child) return eng::Rect();
    eng::Rect box = child->getBoundingBox();
    eng::Vec2 origin = box.origin;
    if (eng::Node* parent = child->getParent()) origin = parent->convertToWorldSpace(origin);
    float scaleX = actor->getScaleX();
    // scaleX is negative here, so adding moves left: a box 80 wide at scale -1.5 shifts by -120
    // and still returns width 80.
    if (mirror && scaleX < 0) origin.x += box.size.width * scaleX;
    return eng::Rect(origin, box.size);
}

eng::ui::LoadingBar* hpBarOf(eng::Node* bone) {
    return bone ? dynamic_cast<eng::ui::LoadingBar*>(bone->getChildByName("hpBar")) : nullptr;
}

void stepHpBar(eng::Node* node, eng::ui::LoadingBar* bar, eng::Node* bone, float& timer, float hp) {
    if (bar && node) bar->setScaleX(node->getScaleX());
    if (bone) bone->setVisible(timer > 0 && hp > 0);
    if (timer > 0) timer -= kFrameSeconds;
}

bool stepTimedClip(float& timer, eng::Node* node, bool knockedBack, float& knockBackSpeed, int direction) {
    if (timer <= 0) return false;
    timer -= kFrameSeconds;
    if (knockedBack && node) {
        node->setPositionX(node->getPositionX() + knockBackSpeed * direction);
        // The node moves before the speed drops: from 4 it moves 4, 2.5 and 1 px, then stands
        // still.
        knockBackSpeed = std::max(knockBackSpeed - 1.5f, 0.0f);
    }
    if (timer > 0) return false;
    knockBackSpeed = 0;
    return true;
}

void stepWalk(eng::Node* node, float speed) {
    if (node) node->setPositionX(node->getPositionX() + (node->getScaleX() > 0 ? -speed : speed));
}

void addStrikeRecord(MainGame* game, eng::Node* attacker, const eng::Rect& rect, float damageMin,
                     float damageMax, float area) {
    if (!game) return;
    MBullet* record = MBullet::create();
    record->direction = attacker && attacker->getScaleX() > 0 ? 1 : 2;
    record->rect = rect;
    record->damageMin = damageMin;
    record->damageMax = damageMax;
    record->area = area;
    record->knockBack = 0;
    record->life = 0;
    record->weaponType = 0;
    // The list takes its own reference, so the one from create is given back only after this call.
    game->enemyHits.pushBack(record);
    record->release();
}

bool shareOfHit(const MBullet& record, const eng::Rect& body, float hitX, float fromX, HitShare& share) {
    // Drawn anew for each target, so two targets of one record can lose different amounts.
    const float dmg = Kit::randomFloat(record.damageMin, record.damageMax);
    const float d = std::fabs(body.getMidX() - hitX);
    const int kind = record.weaponType;
    const bool everyCandidate =
        Weapon::isMeleeWeapon(kind) || Weapon::isGunBazooka(kind) || Weapon::isLaserType(kind);
    if (!everyCandidate && record.area < 1 && d > 1) return false;
    // With area 100 and d 25, g is 0.25: damage 40 becomes 30, and the knock-back shrinks by the
    // same quarter.
    const float g = record.area > 0 ? std::min(1.0f, std::max(0.0f, d / record.area)) : 0.0f;
    share.damage = dmg - dmg * g;
    share.knockBack = record.knockBack - g * record.knockBack;
    share.direction = body.getMidX() < fromX ? -1 : 1;
    return true;
}

void showHpAfterHit(eng::ui::LoadingBar* bar, float& timer, float hp, float maxHp) {
    if (hp > 0) {
        if (bar) bar->setPercent(hp / maxHp * 100);
        timer = 1;
        return;
    }
    timer = 0;
    if (bar) bar->setPercent(0);
}

bool delayRunsOut(float& delay) {
    if (delay < 0) return false;
    delay -= kFrameSeconds;
    // The delay is left below 0, which already means idle, so the strike lands once without a
    // reset.
    return delay < 0;
}
