/*
 * Runs one zombie as a state machine paced by clip lengths. Orders and hits set the state, start a
 * clip and put its length in stateTimer; update() steps that timer, and updateState() picks what
 * follows when the clip ends. A strike is split in two: attack() arms attackDelay, and addBullet()
 * places the strike record later. setSprite() has to bind a node first, since update() does
 * nothing without one. On a death the node plays its last clip and returns to the pool through an
 * action that runs on the node itself.
 */
#include "battle/Enemy.h"

#include <algorithm>

#include "battle/MBullet.h"
#include "battle/MainGame.h"
#include "battle/Weapon.h"
#include "core/Factory.h"
#include "core/Kit.h"
#include "core/Sound.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/designer/Timeline.h"
#include "engine/scene/Node.h"

namespace {
// The tag of the delayed give-back after a death, so that a node handed to a new zombie drops an old one.
constexpr int kReturnTag = 0x7E01;
const char* const kRoadCrack = "cos/show_up_road.csb";

}  // namespace

std::string Enemy::nameZombie(int type) {
    switch (type) {
        case 1:
            return "Bald Zombies";
        case 2:
            return "Bucket Zombies";
        case 3:
            return "Fat Zombies";
        case 4:
            return "Teenager Zombies";
        default:
            return " No Name";
    }
}

void Enemy::preLoadData() {
    Factory* factory = Factory::getInstance();
    for (int type = 1;; ++type) {
        if (!factory->addToStore("cos/enemy" + std::to_string(type) + ".csb")) break;
    }
    factory->addToStore(effectUnderAttackFileName());
    factory->addToStore(effectDieFileName());
}

Enemy* Enemy::create() {
    return new Enemy();
}

bool Enemy::init() {
    clipWalk = clipAttack = clipUnderAttack = clipUnderShoot = clipUnderShootLaser = clipWalkBurning =
        ActorClip();
    // Zero or below means that no timed clip holds the zombie: move() and updateTransform() test
    // for it.
    stateTimer = -1;
    attackDelay = -1;
    canStrike = true;
    return true;
}

std::string Enemy::fileName() const {
    return "cos/enemy" + std::to_string(type) + ".csb";
}

std::string Enemy::effectUnderAttackFileName() {
    return "cos/eff_enemy_under_attack.csb";
}

std::string Enemy::effectDieFileName() {
    return "cos/eff_enemy_die.csb";
}

void Enemy::returnToPool(const std::string& file, eng::Node* node) {
    if (node) Factory::getInstance()->addToStore(file, node);
}

// With null only node is cleared and the other pointers keep their old values, so test node before
// using any of them.
void Enemy::setSprite(eng::Node* newNode) {
    node = newNode;
    if (!node) return;
    node->stopAllActionsByTag(kReturnTag);
    takeBodyParts(*this);
    sizeAttackNode = node->getChildByName("sizeAttack");
}

// ---- clips ----

float Enemy::playNamed(const char* name) {
    return playClipOnce(timeline, readClip(timeline, name));
}

float Enemy::animationAppear() {
    return playNamed("show_up");
}

void Enemy::animationMove() {
    const ActorClip& clip = fillClip(clipWalk, timeline, "walk");
    if (!timeline || !clip.filled()) return;
    // Ends one frame before clip.end, but not before clip.start. A clip from 10 to 40 loops over
    // 10 to 39 and begins at a random frame in that range, so zombies that start together do not
    // walk in step.
    int last = clip.end > clip.start ? clip.end - 1 : clip.start;
    timeline->gotoFrameAndPlay(clip.start, last, Kit::randomInt(clip.start, last), true);
}

void Enemy::animationIdle() {
    playClipLooped(timeline, readClip(timeline, "idle"));
}

float Enemy::anmationAtack() {
    return playClipOnce(timeline, fillClip(clipAttack, timeline, "attack"));
}

float Enemy::animationUnderAttack() {
    Sound::getInstance()->PlaySoundEffect("sfx/zombie_under_attack.mp3", false);
    return playClipOnce(timeline, fillClip(clipUnderAttack, timeline, "under_attack"));
}

float Enemy::animationUnderShoot() {
    return playClipOnce(timeline, fillClip(clipUnderShoot, timeline, "under_shoot"));
}

float Enemy::animationUnderShoot_Laser() {
    return playClipOnce(timeline, fillClip(clipUnderShootLaser, timeline, "under_shoot_laser"));
}

float Enemy::animationUnderShoot_Fire() {
    return playClipOnce(timeline, fillClip(clipWalkBurning, timeline, "walk_burning"));
}

float Enemy::animationDeadByShotGun() {
    return playNamed("dead_shotgun");
}

float Enemy::animationDeadByLaser() {
    return playNamed("dead_laser");
}

float Enemy::animationDeadByFire() {
    return playNamed("dead_burned");
}

float Enemy::animationDeadByMaceColtAk() {
    return playNamed("dead_mace_colt_ak");
}

float Enemy::animationDeadBySword() {
    return playNamed("dead_sword");
}

// The first matching weapon class decides; whatever matches none of the four tests gets the mace,
// colt and ak clip.
float Enemy::dieBy(int weaponType) {
    if (Weapon::isShotGun(weaponType)) return animationDeadByShotGun();
    if (Weapon::isGunLaser(weaponType)) return animationDeadByLaser();
    if (Weapon::isGunFire(weaponType)) return animationDeadByFire();
    if (Weapon::isSwordWeapon(weaponType)) return animationDeadBySword();
    return animationDeadByMaceColtAk();
}

// ---- behaviour ----

void Enemy::appear() {
    // The state stays APPEAR until the clip has run out, and isReady() is false for that long;
    // updateState() then turns it into WALK.
    state = ENEMY_STATE_APPEAR;
    stateTimer = animationAppear();
    if (node) {
        if (eng::Node* crack = Factory::getInstance()->getNode(kRoadCrack)) {
            crack->setPosition(node->getPositionX(), node->getPositionY() - 10);
            MainGame::adoptChild(crack, node->getParent(), node->getLocalZOrder() + 1);
            // Stays 0 when the crack has no timeline, so its give-back is then not delayed.
            float length = 0;
            if (eng::Timeline* crackTimeline = timelineOf(crack)) {
                length = readClip(crackTimeline, "show").duration();
                crackTimeline->play("show", false);
            }
            crack->runAction(
                eng::Sequence::create(eng::DelayTime::create(length),
                                      eng::CallFunc::create([crack]() { returnToPool(kRoadCrack, crack); })));
        }
    }
    Sound* sound = Sound::getInstance();
    sound->PlaySoundEffect("sfx/zombie_rise.mp3", false);
    sound->PlaySoundEffect(sound->numberedFile("sfx/zombie_breath_", Kit::randomInt(1, 3)), false);
}

// The order matters. The pending strike is handled before updateState() can start a new attack and
// arm attackDelay again, and the step comes last so that it sees the state chosen in this same
// frame.
void Enemy::update() {
    if (!node) return;
    stepHpBar(node, hpBar, hpBone, hpBarTimer, hp);
    addBullet();
    updateState();
    updateTransform();
}

void Enemy::addBullet() {
    // Looks at the delay alone, not at the state; the strike box is taken where the zombie stands
    // when the delay runs out, not where the attack began.
    if (!delayRunsOut(attackDelay)) return;
    addStrikeRecord(game, node, boundingBoxAttack(), damageMin, damageMax, 0);
}

// Gets past the first test when a timed clip has ended. An attack then starts over, so the zombie
// goes on striking until something else changes its state, while APPEAR and HIT lead back to
// walking.
void Enemy::updateState() {
    if (!stepTimedClip(stateTimer, node, state == ENEMY_STATE_HIT, knockBackSpeed, knockBackDirection))
        return;
    // A dead zombie gets no follow-up clip, which would replace the last pose of its death clip.
    if (hp <= 0) return;
    if (state == ENEMY_STATE_IDLE) {
        stateTimer = -1;
        animationIdle();
    } else if (state == ENEMY_STATE_ATTACK) {
        attack();
    } else if (state != ENEMY_STATE_DEAD) {
        state = ENEMY_STATE_WALK;
        animationMove();
    }
}

void Enemy::updateTransform() {
    if (state == ENEMY_STATE_WALK && stateTimer <= 0) stepWalk(node, speed);
}

// Does not cut off a timed clip: the state becomes WALK at once, but the walk clip and the steps
// wait until stateTimer has run down.
void Enemy::move() {
    state = ENEMY_STATE_WALK;
    if (stateTimer <= 0) animationMove();
}

// Unlike move(), drops the rest of a running clip by resetting stateTimer, so the idle loop starts
// immediately.
void Enemy::idle() {
    if (hp <= 0) return;
    stateTimer = -1;
    state = ENEMY_STATE_IDLE;
    animationIdle();
}

void Enemy::attack() {
    if (!canStrike) return;
    state = ENEMY_STATE_ATTACK;
    stateTimer = anmationAtack();
    // The strike falls in the middle of the swing: a clip of 1.2 s places its record after 0.6 s.
    attackDelay = stateTimer / 2;
    Sound* sound = Sound::getInstance();
    sound->PlaySoundEffect(sound->numberedFile("sfx/zombie_attack_", type), false);
}

// Call it after stateTimer has been set to the length of the death clip, because that is the delay
// before the node goes back. The action captures the file name and the node instead of the zombie,
// which may be released before the clip ends.
void Enemy::startDeathReturn() {
    if (!node) return;
    eng::Node* dying = node;
    std::string file = fileName();
    eng::Action* giveBack = dying->runAction(
        eng::Sequence::create(eng::DelayTime::create(std::max(stateTimer, 0.0f)),
                              eng::CallFunc::create([file, dying]() { returnToPool(file, dying); })));
    if (giveBack) giveBack->setTag(kReturnTag);
    Sound* sound = Sound::getInstance();
    sound->PlaySoundEffect(sound->numberedFile("sfx/zombie_die_", Kit::randomInt(1, 3)), false);
}

void Enemy::underAttack(MBullet* record, float hitX, float fromX) {
    // A hit that takeHit() turns down changes nothing further here: no clip, blood or new state.
    if (!takeHit(*this, record, hitX, fromX)) return;
    const int kind = record->weaponType;
    if (Weapon::isMeleeWeapon(kind)) {
        stateTimer = animationUnderAttack();
    } else if (Weapon::isGunLaser(kind)) {
        stateTimer = animationUnderShoot_Laser();
    } else if (Weapon::isGunFire(kind)) {
        stateTimer = animationUnderShoot_Fire();
    } else {
        stateTimer = animationUnderShoot();
    }
    if (hp > 0) {
        state = ENEMY_STATE_HIT;
        addBloodParticle();
        return;
    }
    // The order is needed for a kill. Blood needs the node for its box, dieBy() replaces the hit
    // clip and its time with the death clip, and startDeathReturn() reads both stateTimer and
    // node. Only then is node cleared, after which update() returns at once and the boxes are
    // empty.
    state = ENEMY_STATE_DEAD;
    addBloodParticle();
    stateTimer = dieBy(kind);
    startDeathReturn();
    node = nullptr;
}

// There is no record here, hence no weapon to choose by: a survivor plays the melee hit clip, and
// a death uses the mace, colt and ak clip.
void Enemy::reduceHp(float amount) {
    if (!node) return;
    hp -= amount;
    showHpAfterHit(hpBar, hpBarTimer, hp, maxHp);
    if (hp > 0) {
        state = ENEMY_STATE_HIT;
        addBloodParticle();
        stateTimer = animationUnderAttack();
        return;
    }
    state = ENEMY_STATE_DEAD;
    addBloodParticle();
    stateTimer = animationDeadByMaceColtAk();
    startDeathReturn();
}

void Enemy::addBloodParticle(bool) {
    if (!node || !game) return;
    eng::Rect box = boundingBox();
    float h = box.size.height;
    float x = Kit::randomFloat(box.getMinX(), box.getMaxX());
    // Leaves out the lowest quarter and the top fifth of the body. For a box from y 100 to 180,
    // the height is 80 and the blood appears between 120 and 164.
    float y = Kit::randomFloat(box.getMinY() + h * 0.25f, box.getMaxY() - h / 5);
    game->addBloodParticle("cos/eff_enemy_blood.csb", eng::Vec2(x, y), node->getLocalZOrder() - 2);
}

eng::Rect Enemy::boundingBox() const {
    return node ? actorBox(node, sizeNode, true) : eng::Rect();
}

eng::Rect Enemy::boundingBoxAttack() const {
    return node ? actorBox(node, sizeAttackNode, true) : eng::Rect();
}

// A zombie that is rising, reeling, dead or already in a swing is refused, so an order given on
// this test does not restart a running attack.
bool Enemy::canAttack() const {
    return state == ENEMY_STATE_WALK || state == ENEMY_STATE_IDLE;
}

bool Enemy::isAttacking() const {
    return state == ENEMY_STATE_ATTACK;
}

bool Enemy::isReady() const {
    return node && state != ENEMY_STATE_DEAD && state != ENEMY_STATE_APPEAR;
}
