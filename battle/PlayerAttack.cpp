/*
 * Turns fire and blow requests into hit records for the battle. The requests only set attackState
 * and attackRequested; update, called once a frame, then runs one of four phases: updateAttack
 * starts the clip and sets bulletDelay, updateAnimation counts the clip down, and addBullet builds
 * the record once bulletDelay has run out. A blow swaps the gun for the melee weapon, and two
 * actions on the node bring the gun back and start a shot queued meanwhile.
 */
#include <algorithm>

#include "battle/House.h"
#include "battle/Hud.h"
#include "battle/MBullet.h"
#include "battle/MainGame.h"
#include "battle/Player.h"
#include "battle/Transport.h"
#include "core/Kit.h"
#include "core/Sound.h"
#include "core/VisibleRect.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/designer/Timeline.h"
#include "engine/scene/Node.h"
#include "engine/ui/LoadingBar.h"

namespace {

// The phase steps run every fourth frame; the per-frame work every frame.
constexpr float kPhaseStep = 1.0f / 15.0f;
}  // namespace

// ---- requests from the controls ----

void Player::fire() {
    if (hp <= 0 || finished) return;
    if (attackState == PLAYER_ATTACK_BEAT) {
        fireQueued = true;
        return;
    }
    if (weapon && Weapon::isGun(weapon->type) && (weapon->isAttack() || weapon->isKeepAttack())) {
        attackState = PLAYER_ATTACK_SHOOT;
        attackRequested = true;
    }
}

// With force only the looped clip is played: neither attackState nor attackRequested changes, so
// this call leads to no hit record.
void Player::beat(bool force) {
    if (force) {
        animationBeat(true);
        return;
    }
    if (hp <= 0 || finished || melees.empty()) return;
    if (timeline) timeline->setTimeSpeed(1);
    if (attackState != PLAYER_ATTACK_BEAT) {
        attackState = PLAYER_ATTACK_BEAT;
        attackRequested = true;
    }
}

// bulletDelay is left alone, so a shot or blow already started still yields its record.
void Player::setNotAttack() {
    attackState = PLAYER_ATTACK_NONE;
    if (weapon) weapon->reset();
    fireQueued = false;
}

// ---- the four-phase update ----

void Player::update() {
    int phase = updatePlayerType;
    // The counter is shared, so only one hero may be updated per frame. With two in turn, one
    // would get phases 0 and 2, the other 1 and 3.
    updatePlayerType = (updatePlayerType + 1) % 4;
    switch (phase) {
        case 0:
            updateHouseAndCar();
            break;
        case 1:
            updateAttack();
            break;
        case 2:
            updateAnimation();
            if (strengthTimer > 0) {
                strengthTimer -= kPhaseStep;
                if (strengthTimer <= 0 && boostNode) boostNode->setVisible(false);
            }
            if (invisibleTimer > 0) {
                invisibleTimer -= kPhaseStep;
                if (invisibleTimer <= 0 && bodyBone) bodyBone->setVisible(true);
            }
            break;
        default:
            addBullet();
            break;
    }
    updateTransform();
    changeStateAfterUnderAttack();
    if (weapon) weapon->update();
}

void Player::updateAnimation() {
    // Only the step that crosses zero restores the idle or walk clip; shootTimer goes on falling
    // afterwards, and without wasRunning the clip would restart at each step.
    bool wasRunning = shootTimer > 0;
    shootTimer -= kPhaseStep;
    if (wasRunning && shootTimer <= 0) {
        if (moveState == PLAYER_MOVE_IDLE) {
            animationIdel();
        } else {
            animationMove();
        }
    }
}

void Player::changeStateAfterUnderAttack() {
    if (hp <= 0 || hurtTimer <= 0) return;
    hurtTimer -= kFrameSeconds;
    // During a blow the clip is left as it is, since endBlow picks the next one itself.
    if (hurtTimer <= 0 && attackState != PLAYER_ATTACK_BEAT) playIdleOrWalk();
}

void Player::updateAttack() {
    if (house) {
        attackState = PLAYER_ATTACK_NONE;
        return;
    }
    if (attackState == PLAYER_ATTACK_BEAT && attackRequested) {
        if (timeline) timeline->setTimeSpeed(1);
        attackRequested = false;
        Weapon* melee = meleeAt(meleeIndex);
        if (!melee) {
            // No melee weapon to strike with: the blow ends before it starts.
            attackState = PLAYER_ATTACK_NONE;
            return;
        }
        holdWeapon(melee);
        melee->runActionAttack();
        float duration = animationBeat(false);
        if (node) {
            // The order matters: endBlow starts a queued shot only with a gun in hand, so
            // switchBackToGun has to run first.
            eng::Action* end = eng::Sequence::create(eng::DelayTime::create(duration),
                                                     eng::CallFunc::create([this] { switchBackToGun(); }),
                                                     eng::CallFunc::create([this] { endBlow(); }));
            end->setTag(kActionTag);
            node->runAction(end);
        }
        // The blow lands a quarter into its clip. A clip of 0.6 s gives 0.15, which addBullet
        // lowers to 0.083, 0.017 and -0.05, so the record comes at the third phase 3.
        bulletDelay = duration * 0.25f;
        attackWeapon = melee;
        return;
    }
    if (attackState != PLAYER_ATTACK_SHOOT || !weapon) return;
    int stock = (game && game->hud) ? game->hud->bullets : 0;
    // The stock must cover the whole shot: 2 bullets left at 3 per shot fire nothing. Without a
    // game or hud it counts as 0.
    if ((weapon->isKeepAttack() || attackRequested) && hurtTimer <= 0 && stock >= weapon->bulletsPerShot) {
        // attackRequested stays set here, so the shot is tried again at the next phase 1.
        if (!weapon->isAttack()) return;
        attackRequested = false;
        weapon->runActionAttack();
        bool bazooka = Weapon::isGunBazooka(weapon->type);
        float clip = 0;
        if (bazooka || moveState == PLAYER_MOVE_IDLE) {
            clip = animationStandShoot();
        } else if (hp > 0 && Weapon::isShotGun(weapon->type)) {
            clip = playWhole(CLIP_WALK_SHOOT_SHOTGUN, true);
        }
        // Stays 0 when he walks with a gun that is neither shotgun nor bazooka: the walk clip runs
        // on and updateAnimation has nothing to restore.
        shootTimer = clip;
        // 0 still counts as pending, because addBullet rests only below 0; the record then follows
        // two frames later, at phase 3.
        bulletDelay = bazooka ? clip * 0.5f : 0;
        fireQueued = false;
        attackWeapon = weapon;
    } else {
        weapon->reset();
    }
}

void Player::switchBackToGun() {
    holdWeapon(gunAt(gunIndex));
    // A hero killed during the blow keeps his hands empty.
    if (hp <= 0 && weapon && weapon->node) weapon->node->setVisible(false);
    if (weapon) weapon->reset();
}

void Player::endBlow() {
    attackState = PLAYER_ATTACK_NONE;
    if (moveState == PLAYER_MOVE_IDLE) {
        animationIdel();
    } else {
        animationMove();
    }
    if (!fireQueued) return;
    fireQueued = false;
    if (hp > 0 && !finished && weapon && Weapon::isGun(weapon->type) &&
        (weapon->isAttack() || weapon->isKeepAttack())) {
        attackState = PLAYER_ATTACK_SHOOT;
        attackRequested = true;
    }
}

void Player::addBullet() {
    if (bulletDelay < 0) return;
    bulletDelay -= kPhaseStep;
    if (bulletDelay >= 0) return;
    // The record is the attack of the weapon that fired or struck, even when the hands changed since.
    Weapon* source = attackWeapon.get();
    if (!source || !node) return;
    MBullet* record = MBullet::create();
    if (!record) return;
    bool melee = Weapon::isMeleeWeapon(source->type);
    float facing = node->getScaleX();
    record->life = melee ? 0.09f : 0.01f;
    record->direction = facing > 0 ? 1 : 2;
    record->rect = source->boundingBoxAttack(facing);
    float bonus = damageBonus;
    // The strength boost adds half of damageBonus. With a bonus of 10 and a weapon damageMin of 20
    // the record gets 30, or 35 while strengthTimer runs.
    float strength = strengthTimer > 0 ? bonus * 0.5f : 0;
    record->damageMin = strength + (bonus + source->damageMin);
    record->damageMax = strength + (bonus + source->damageMax);
    record->knockBack = source->knockBack;
    record->weaponType = source->type;
    record->area = source->areaDamage;
    // Invisibility ends when the record is made, not when the attack is requested.
    if (invisibleTimer > 0) {
        invisibleTimer = 0;
        if (bodyBone) bodyBone->setVisible(true);
    }
    recoil = source->recoil;
    if (game) game->playerHits.pushBack(record);
    // Drops the reference from create. The rect read further down then relies on the one held by
    // playerHits, so the return without a game must stay ahead of it.
    record->release();
    if (!game) return;

    eng::Vec2 point;
    if (source->node) {
        point = source->node->getPosition();
        if (eng::Node* parent = source->node->getParent()) point = parent->convertToWorldSpace(point);
    }
    int z = node->getLocalZOrder();
    int kind = -1;
    switch (source->type) {
        case WEAPON_BAZOOKA:
            z -= 1;
            game->addParticleBombToMap("cos/bomb.csb",
                                       eng::Vec2(record->rect.getMidX(), record->rect.getMidY()));
            kind = 0;
            break;
        case WEAPON_AK:
            point.x = Kit::randomFloat(point.x - 20, point.x + 20);
            point.y = Kit::randomFloat(point.y - 20, point.y + 20);
            kind = 1;
            break;
        case WEAPON_COLT:
            kind = 2;
            break;
        case WEAPON_SHOTGUN:
            kind = 3;
            break;
        default:
            break;
    }
    if (kind >= 0) game->addBulletParticle(source->bulletParticleName(), point, z, kind, facing);
    if (Weapon::isGun(source->type) && game->hud) {
        // The stock was checked when the shot started; it never goes below 0.
        game->hud->reduceBullet(std::min(source->bulletsPerShot, std::max(game->hud->bullets, 0)));
    }
}

// Pushes him against his facing in shrinking steps: a recoil of 10 moves him 10, 7, 4 and 1. A
// step that would reach the screen edge is left out, yet recoil shrinks all the same. node must be
// set.
void Player::applyRecoil() {
    float facing = node->getScaleX();
    eng::Rect body = boundingBox();
    if (facing > 0) {
        if (body.getMaxX() + recoil < VisibleRect::right().x)
            node->setPositionX(node->getPositionX() + recoil);
    } else {
        if (body.getMinX() - recoil > VisibleRect::left().x)
            node->setPositionX(node->getPositionX() - recoil);
    }
    recoil = recoil > 3 ? recoil - 3 : 0;
}

void Player::updateHouseAndCar() {
    if (house) houseTimer -= kPhaseStep;
    if (houseTimer <= 0) {
        if (!car && node) node->setVisible(true);
        if (house) leaveHouse();
    }
    if (car) leaveDryCar();
}

void Player::leaveHouse() {
    // The house's leaving clip plays the jump sound itself; it is heard once.
    house->runAnimationOut();
    house = nullptr;
}

void Player::leaveDryCar() {
    // The car lowers this timer only with an empty tank, and getting in sets it to 1.5 s, so he
    // keeps his seat while there is fuel.
    if (car->outOfFuelTimer > 0) return;
    // Put out as at a manual exit: the parked car asks for no speed and its fuel panel goes.
    car->requestedSpeed = 0;
    car->animationJumpOut();
    if (car->fuelBar && car->fuelBar->getParent()) car->fuelBar->getParent()->setVisible(false);
    car = nullptr;
    if (node) node->setVisible(true);
}
