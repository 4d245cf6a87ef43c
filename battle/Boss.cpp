/*
 * Runs a boss as a state machine around one clip timer. Each update steps the health bar, moves
 * the node, settles the state if a clip has just ended, starts the skill when its cooldown is over
 * and last lands a strike whose delay has run out. An attack and a skill each set their own delay
 * and switch the other's off, so at most one blow is pending. Strikes go out to the battle as
 * records or as a new enemy; hits come in through underAttack, which can break off an attack or
 * end the cycle by dropping the node.
 */
#include "battle/Boss.h"

#include "battle/Level.h"
#include "battle/MBullet.h"
#include "battle/MainGame.h"
#include "battle/Weapon.h"
#include "core/Factory.h"
#include "core/Kit.h"
#include "core/Sound.h"
#include "engine/designer/Timeline.h"
#include "engine/scene/Node.h"

void Boss::preLoadData() {
    Factory* factory = Factory::getInstance();
    // The first number that fails ends the loop, so a gap in the numbering hides the files behind
    // it.
    for (int type = 1;; ++type) {
        if (!factory->addToStore("cos/boss" + std::to_string(type) + ".csb")) break;
    }
}

Boss* Boss::create() {
    return new Boss();
}

bool Boss::init() {
    skillTimer = 0;
    hpBarTimer = 0;
    knockBackDirection = 0;
    return true;
}

std::string Boss::fileName() const {
    return "cos/boss" + std::to_string(type) + ".csb";
}

void Boss::setSprite(eng::Node* newNode) {
    node = newNode;
    if (!node) return;
    takeBodyParts(*this);
    sizeAttackNode = node->getChildByName("sizeAttack");
    sizeSkillNode = node->getChildByName("sizeSkill");
    clipWalk = readClip(timeline, "walk");
    clipAttack = readClip(timeline, "attack");
    clipSkill = readClip(timeline, "skill");
    clipIdle = readClip(timeline, "idle");
    clipUnderAttackMelee = readClip(timeline, "under_attack_melee");
    clipUnderAttackRange = readClip(timeline, "under_attack_range");
    clipDead = readClip(timeline, "dead");
}

void Boss::setActive(bool flag) {
    active = flag;
    Sound::getInstance()->PlaySoundEffect("sfx/boss_appear.mp3", false);
}

// ---- clips ----

void Boss::animationWalk() {
    playClipLoopedShort(timeline, clipWalk);
}

void Boss::animationIdle() {
    playClipLoopedShort(timeline, clipIdle);
}

float Boss::animationAttack() {
    return playClipOnce(timeline, clipAttack);
}

float Boss::animationSkill() {
    return playClipOnce(timeline, clipSkill);
}

float Boss::animationUnderAttackMelee() {
    return playClipOnce(timeline, clipUnderAttackMelee);
}

float Boss::animationUnderAttackRange() {
    return playClipOnce(timeline, clipUnderAttackRange);
}

float Boss::animationDead() {
    return playClipOnce(timeline, clipDead);
}

// ---- behaviour ----

void Boss::walk() {
    state = BOSS_STATE_WALK;
    // A running clip is played out first: updateState starts the walk clip when the timer ends,
    // and until then updateTransform keeps the node in place.
    if (stateTimer <= 0) animationWalk();
}

void Boss::idle() {
    state = BOSS_STATE_IDLE;
    animationIdle();
}

void Boss::attack() {
    // A call during an attack is not refused and restarts both clip and delay. Calling every frame
    // would keep putting the strike off, so check isAttacking first.
    if (state == BOSS_STATE_SKILL || state == BOSS_STATE_HURT || state == BOSS_STATE_DEAD) return;
    state = BOSS_STATE_ATTACK;
    stateTimer = animationAttack();
    attackDelay = stateTimer / 2;
    skillDelay = -1;
}

void Boss::update() {
    if (!node) return;
    stepHpBar(node, hpBar, hpBone, hpBarTimer, hp);
    updateTransform();
    updateState();
    matchRunSkill();
    addBullet();
    addSkill();
}

void Boss::updateTransform() {
    if (state == BOSS_STATE_WALK && stateTimer <= 0) stepWalk(node, speed);
}

void Boss::updateState() {
    if (!stepTimedClip(stateTimer, node, state == BOSS_STATE_HURT, knockBackSpeed, knockBackDirection))
        return;
    if (hp <= 0) return;
    if (state == BOSS_STATE_IDLE) {
        animationIdle();
    } else if (state == BOSS_STATE_ATTACK) {
        // The attack repeats by itself until another state is set. A clip of 60 frames gives a
        // timer of 1 s and a strike at 0.5 s.
        stateTimer = animationAttack();
        attackDelay = stateTimer / 2;
        skillDelay = -1;
    } else if (state != BOSS_STATE_DEAD) {
        state = BOSS_STATE_WALK;
        animationWalk();
    }
}

void Boss::startSkill() {
    state = BOSS_STATE_SKILL;
    stateTimer = animationSkill();
    attackDelay = -1;
    skillDelay = type == 1 ? 0.1f : stateTimer / 2;
    // The cooldown counts from the start of the skill, so the clip's own length is part of it.
    skillTimer = skillCooldown;
}

void Boss::matchRunSkill() {
    // The timer keeps falling below 0 during an attack, so an overdue skill starts in the first
    // frame in which the boss idles, walks or reels.
    skillTimer -= kFrameSeconds;
    if (skillTimer > 0) return;
    if (state == BOSS_STATE_IDLE || state == BOSS_STATE_WALK || state == BOSS_STATE_HURT) startSkill();
}

void Boss::skill() {
    if (state == BOSS_STATE_ATTACK || state == BOSS_STATE_DEAD) return;
    startSkill();
}

void Boss::addBullet() {
    if (!delayRunsOut(attackDelay)) return;
    // The box is read when the blow lands, not when the clip began, so it follows the node's
    // current place.
    addStrikeRecord(game, node, boundingBoxAttack(), damageMin, damageMax, 0);
}

void Boss::addSkill() {
    if (!delayRunsOut(skillDelay)) return;
    if (type == 2) {
        const eng::Rect box = boundingBoxSkill();
        const float value = static_cast<float>(skillValue);
        // Equal bounds make the damage fixed, and the box's width serves as the splash width.
        addStrikeRecord(game, node, box, value, value, box.size.width);
    } else if (type == 1) {
        InfoEnemy* info = level ? level->getInfoEnemy(skillValue) : nullptr;
        // The delay is already used up here, so a call that fails is not tried again before the
        // next skill.
        if (!info || !game || !node || !node->getParent()) return;
        eng::Rect box = boundingBoxAttack();
        eng::Vec2 centre(box.getMidX(), box.getMidY());
        // The box is in world space, while the new enemy's x is given in the space of the boss's
        // parent node.
        float x = node->getParent()->convertToNodeSpace(centre).x;
        game->addEnemy(info, x, 0);
    }
}

void Boss::underAttack(MBullet* record, float hitX, float fromX) {
    if (!takeHit(*this, record, hitX, fromX)) return;
    if (hp > 0) {
        // A hit during the skill costs hit points but does not interrupt it. The knock-back speed
        // set by takeHit moves nothing outside the hurt state and is cleared when the clip ends.
        if (state != BOSS_STATE_SKILL) {
            state = BOSS_STATE_HURT;
            attackDelay = -1;
            stateTimer = Weapon::isMeleeWeapon(record->weaponType) ? animationUnderAttackMelee()
                                                                   : animationUnderAttackRange();
        }
        return;
    }
    state = BOSS_STATE_DEAD;
    stateTimer = animationDead();
    // Without a node, update and takeHit return at once, so a dead boss neither acts nor takes
    // hits. The death clip is started before this and does not need the pointer.
    node = nullptr;
}

eng::Rect Boss::boundingBox() const {
    return node ? actorBox(node, sizeNode, true) : eng::Rect();
}

eng::Rect Boss::boundingBoxAttack() const {
    return node ? actorBox(node, sizeAttackNode, true) : eng::Rect();
}

eng::Rect Boss::boundingBoxSkill() const {
    return node ? actorBox(node, sizeSkillNode, true) : eng::Rect();
}
