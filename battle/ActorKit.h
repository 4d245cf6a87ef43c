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

class MainGame;
class MBullet;

// One frame of the battle in seconds: every actor's timer steps by it per update.
inline constexpr float kFrameSeconds = 1.0f / 60.0f;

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

// One frame of the small health bar over an enemy: the bar takes the node's x scale (so it reads the same
// whichever way the enemy faces), the bone shows while the timer runs and hit points are left, and the
// timer runs down by 1/60 s while above 0.
void stepHpBar(eng::Node* node, eng::ui::LoadingBar* bar, eng::Node* bone, float& timer, float hp);
// One frame of a timed clip: its timer runs down by 1/60 s and, while knocked back, the node moves by the
// knock-back speed in the direction, the speed dropping by 1.5 a frame down to 0. True in the frame the
// clip ends; the knock-back speed is then 0. Nothing (false) while no timed clip runs.
bool stepTimedClip(float& timer, eng::Node* node, bool knockedBack, float& knockBackSpeed, int direction);
// One frame of walking: x - speed facing left (x scale > 0), else x + speed.
void stepWalk(eng::Node* node, float speed);

// A pending delay, steps down by one frame (1/60 s) while it is not negative; true in the frame it falls
// below 0, the moment the delayed strike lands. A negative delay is idle.
bool delayRunsOut(float& delay);

// A strike of an attacker into the battle's list of attackers' records: direction 1 when the node faces
// left (x scale > 0), else 2; no knock-back, no life, weapon kind 0.
void addStrikeRecord(MainGame* game, eng::Node* attacker, const eng::Rect& rect, float damageMin,
                     float damageMax, float area);

// What one of the hero's records does to a target whose body box is given: hitX is the hit point's x,
// fromX where the attack comes from.
struct HitShare {
    float damage = 0;     // hit points lost
    float knockBack = 0;  // knock-back speed given
    int direction = 1;    // -1 when the body's centre is left of fromX, else +1 (away from the attacker)
};
// False when the record leaves the target untouched: a gun record without splash (neither melee nor bazooka
// nor beam, area below 1) hurts only a target whose centre lies within 1 px of the hit point. Otherwise the
// damage drawn in the record's range falls off with the distance d from the hit point over the splash
// width (g = d / area, kept within 0 ... 1, so a target beyond the splash's edge gets nothing and is never
// healed or pulled); records without splash hit at full strength.
bool shareOfHit(const MBullet& record, const eng::Rect& body, float hitX, float fromX, HitShare& share);

// The health bar after the hit points changed: while some are left it shows their share of the maximum for
// a second (the timer at 1); at none it is empty and its timer stops.
void showHpAfterHit(eng::ui::LoadingBar* bar, float& timer, float hp, float maxHp);

// The hit step of a zombie or a boss (any actor with node, boundingBox(), hp, maxHp, hpBar, hpBarTimer,
// knockBackSpeed and knockBackDirection): the share of the record that reaches the body box takes hit
// points, sets the knock-back away from fromX and shows the health bar. False, and nothing changes, without a
// node or record or when the record misses; the caller then chooses the clip for what is left of the actor.
template <class Actor>
bool takeHit(Actor& actor, const MBullet* record, float hitX, float fromX) {
    if (!actor.node || !record) return false;
    HitShare share;
    if (!shareOfHit(*record, actor.boundingBox(), hitX, fromX, share)) return false;
    actor.hp -= share.damage;
    actor.knockBackSpeed = share.knockBack;
    actor.knockBackDirection = share.direction;
    showHpAfterHit(actor.hpBar, actor.hpBarTimer, actor.hp, actor.maxHp);
    return true;
}

// The parts an enemy (zombie, boss, villager) takes from its node: the body box "size", the health bar's bone
// "hpBone" and its bar, and the node's timeline. The actor's node is set.
template <class Actor>
void takeBodyParts(Actor& actor) {
    actor.sizeNode = actor.node->getChildByName("size");
    actor.hpBone = actor.node->getChildByName("hpBone");
    actor.hpBar = hpBarOf(actor.hpBone);
    actor.timeline = timelineOf(actor.node);
}

// The fighting figures a zombie or a boss takes from its level record: full hit points, the strike's damage
// range, its speed and the coins it drops. (Each record names the type its own way.)
template <class Actor, class Record>
void takeFighterRecord(Actor& actor, const Record& record) {
    actor.damageMin = record.damageMin;
    actor.damageMax = record.damageMax;
    actor.speed = record.speed;
    actor.hp = actor.maxHp = record.hp;
    actor.coins = record.coin;
}
