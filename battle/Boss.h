// A boss: a large enemy placed on the map. It waits, inactive, until the hero comes within a screen width,
// then walks at him, strikes when its strike box meets him, uses its skill every few seconds (type 1 calls
// up a zombie, type 2 hits an area), reels when hurt outside its skill and dies with a clip; its node stays
// on the street on the last frame of the death clip.
#pragma once

#include <string>

#include "battle/ActorKit.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {
class Node;
class Timeline;
namespace ui {
class LoadingBar;
}
}  // namespace eng

class Level;
class MainGame;
class MBullet;

enum BossState {
    BOSS_STATE_NONE = 0,
    BOSS_STATE_IDLE = 1,
    BOSS_STATE_WALK = 2,
    BOSS_STATE_ATTACK = 3,
    BOSS_STATE_SKILL = 4,
    BOSS_STATE_HURT = 5,
    BOSS_STATE_DEAD = 6
};

// Ownership: `create` hands out the first reference (no automatic release); the battle controller's list
// retains the boss. The street holds the node. Facing as for zombies (x scale > 0 faces left).
class Boss : public eng::Ref {
public:
    // One pooled node of "cos/boss%d.csb" for 1, 2, ... up to the first that does not build.
    static void preLoadData();
    static Boss* create();
    bool init();
    std::string fileName() const;
    void setSprite(eng::Node* node);
    // Sets the flag and plays "sfx/boss_appear.mp3" (on every call: once when the battle places the boss,
    // once more when it wakes).
    void setActive(bool flag);
    bool isActive() const { return active; }
    void update();
    void walk();
    void idle();
    void attack();
    void underAttack(MBullet* record, float hitX, float fromX);
    eng::Rect boundingBox() const;
    eng::Rect boundingBoxAttack() const;
    eng::Rect boundingBoxSkill() const;
    bool isAttacking() const { return state == BOSS_STATE_ATTACK; }
    void updateState();
    void addBullet();
    void addSkill();
    void skill();
    void matchRunSkill();
    void updateTransform();

    void animationWalk();
    void animationIdle();
    float animationAttack();
    float animationSkill();
    float animationUnderAttackMelee();
    float animationUnderAttackRange();
    float animationDead();

    // ---- the boss: node, boxes, health bar and clips; its figures from the level record; state and timers
    // (clip, knock-back, strike and skill delays, skill cooldown) and whether it is awake ----
    float hpBarTimer = 0;
    eng::Node* hpBone = nullptr;
    eng::ui::LoadingBar* hpBar = nullptr;
    BossState state = BOSS_STATE_NONE;
    int type = 0;
    eng::Node* node = nullptr;
    eng::Node* sizeNode = nullptr;
    eng::Node* sizeAttackNode = nullptr;
    eng::Node* sizeSkillNode = nullptr;
    eng::Timeline* timeline = nullptr;
    ActorClip clipWalk, clipAttack, clipSkill, clipIdle, clipUnderAttackMelee, clipUnderAttackRange, clipDead;
    MainGame* game = nullptr;
    Level* level = nullptr;
    float stateTimer = 0;
    float knockBackSpeed = 0;
    float attackDelay = -1;
    float skillDelay = -1;
    float speed = 0;
    float hp = 0;
    float maxHp = 0;
    float damageMin = 0;
    float damageMax = 0;
    int coins = 0;
    float skillCooldown = 0;
    float skillTimer = 0;
    int skillValue = 0;  // the zombie type called up (type 1) or the area damage (type 2)
    int knockBackDirection = 0;
    bool active = false;

protected:
    Boss() = default;

private:
    void startSkill();
};
