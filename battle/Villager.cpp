/*
 * Walks a villager along the street in alternating walks and rests until she passes the safe line.
 * update drives it all: it first runs out the hurt clip, then the schedule in durations, then
 * either moves her or heals her. underAttack lowers hp and sets hurtTimer, which holds her in
 * place until the hurt clip is over; at 0 hp update does nothing more.
 */
#include "battle/Villager.h"

#include <algorithm>

#include "battle/MBullet.h"
#include "core/Factory.h"
#include "core/Kit.h"
#include "core/Sound.h"
#include "core/VisibleRect.h"
#include "engine/designer/Timeline.h"
#include "engine/scene/Node.h"
#include "engine/ui/LoadingBar.h"

namespace {
constexpr float kHealPerFrame = 0.0007f;  // of the maximum
}  // namespace

Villager* Villager::create() {
    return new Villager();
}

bool Villager::init() {
    regenDelay = 1;
    scheduleTimer = 0;
    hurtTimer = -1;
    safe = false;
    return true;
}

void Villager::setSprite(eng::Node* newNode) {
    node = newNode;
    if (!node) return;
    node->setScaleX(-1);
    // Has to come before the clips are read: they are taken from timeline, which nothing else here
    // sets.
    takeBodyParts(*this);
    clipIdle = readClip(timeline, "idle");
    clipWalk = readClip(timeline, "walk");
    clipUnderAttack = readClip(timeline, "under_attack");
}

void Villager::animationIdel() {
    playClipLoopedShort(timeline, clipIdle);
}

void Villager::animationMove() {
    playClipLoopedShort(timeline, clipWalk);
}

void Villager::idel() {
    state = VILLAGER_STATE_IDLE;
    animationIdel();
}

void Villager::move() {
    state = VILLAGER_STATE_WALK;
    animationMove();
    // Healing waits a full second into each rest; a hit starts that second again.
    regenDelay = 1;
}

void Villager::finish() {
    safe = true;
    move();
}

void Villager::showBar() {
    if (hpBar && maxHp > 0) hpBar->setPercent(hp / maxHp * 100);
}

void Villager::matchChangeUnderAttackToNornalState() {
    if (hurtTimer <= 0) return;
    hurtTimer -= kFrameSeconds;
    if (hurtTimer > 0) return;
    if (state == VILLAGER_STATE_WALK) {
        animationMove();
    } else {
        animationIdel();
    }
}

void Villager::matchChangeState() {
    scheduleTimer -= kFrameSeconds;
    if (scheduleTimer >= 0) return;
    // An empty schedule keeps her walking: she still reaches safety.
    if (durations.empty()) {
        if (state != VILLAGER_STATE_WALK) move();
        scheduleTimer = 1e9f;
        return;
    }
    // Each entry times the state being entered. With 3, 2, 4 and a walk first, she walks 3 s,
    // rests 2, walks 4, then rests 3: an odd count swaps the roles on every pass.
    if (durationIndex < 0 || durationIndex >= static_cast<int>(durations.size())) durationIndex = 0;
    scheduleTimer = durations[durationIndex];
    durationIndex = (durationIndex + 1) % static_cast<int>(durations.size());
    if (state == VILLAGER_STATE_WALK) {
        idel();
    } else {
        move();
    }
}

void Villager::update() {
    if (!node || hp <= 0) return;
    if (hpBar) hpBar->setScaleX(node->getScaleX());
    // The safe line lies a quarter of the visible width before the street's end: 3000 wide with
    // 960 visible gives 2760. Past it the schedule no longer runs and she walks at 1.5 times her
    // speed.
    if (!safe && node->getParent() &&
        node->getPositionX() >
            node->getParent()->getContentSize().width - VisibleRect::getVisibleWidth() * 0.25f) {
        finish();
    }
    // The hurt clip runs out in both phases, so that a villager hit just before the safe line walks on.
    matchChangeUnderAttackToNornalState();
    float step = speed;
    if (safe) {
        step = speed * 1.5f;
    } else {
        matchChangeState();
    }
    if (state == VILLAGER_STATE_WALK) {
        // The schedule above goes on while she is hurt, so a hit costs her walking time.
        if (hurtTimer > 0) return;
        node->setPositionX(node->getPositionX() + step);
    } else if (state == VILLAGER_STATE_IDLE) {
        regenDelay -= kFrameSeconds;
        if (regenDelay < 0) {
            // At a maximum of 100 this gives 0.07 a frame, capped at the maximum.
            hp = std::min(hp + maxHp * kHealPerFrame, maxHp);
            showBar();
        }
    }
}

float Villager::animationDead() {
    Sound::getInstance()->PlaySoundEffect("sfx/villager_hurt.mp3", false);
    return playClipOnce(timeline, readClip(timeline, "dead"));
}

float Villager::animationUnderAttack() {
    Sound::getInstance()->PlaySoundEffect("sfx/villager_hurt.mp3", false);
    return playClipOnce(timeline, clipUnderAttack);
}

void Villager::underAttack(MBullet* record) {
    if (hp <= 0 || !record) return;
    regenDelay = 1;
    float damage = Kit::randomFloat(record->damageMin, record->damageMax);
    // Only a positive draw counts, as for the hero: a map's negative damage never heals her.
    if (damage > 0) hp = std::max(hp - damage, 0.0f);
    showBar();
    if (hp <= 0) {
        if (hpBone) hpBone->setVisible(false);
        // Holds the length of the death clip; update returns early at 0 hp and does not count it
        // down.
        hurtTimer = animationDead();
        return;
    }
    hurtTimer = animationUnderAttack();
}

eng::Rect Villager::boundingBox() const {
    return actorBox(node, sizeNode, true);
}
