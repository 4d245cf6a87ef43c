// A zombie of the battle: a pooled designer node of its type that rises out of the road, walks at its
// target, strikes when the battle controller orders it, reels back when hit, shows its health bar for a
// second after each hit and dies with a clip chosen by the killing weapon.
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

class MainGame;
class MBullet;

enum EnemyState {
    ENEMY_STATE_NONE = 0,
    ENEMY_STATE_WALK = 1,
    ENEMY_STATE_IDLE = 2,
    ENEMY_STATE_ATTACK = 3,
    ENEMY_STATE_DEAD = 4,
    ENEMY_STATE_APPEAR = 5,
    ENEMY_STATE_HIT = 6
};

// Ownership: `create` hands out the first reference (no automatic release); the battle controller's list
// retains the zombie. The zombie does not own its node: the street holds it, and the node goes back to the
// pool of its designer file after the death clip (or when the controller removes the zombie).
//
// Facing: the node's x scale > 0 faces left, < 0 faces right. Every timer steps by 1/60 s per update.
class Enemy : public eng::Ref {
public:
    // 1 "Bald Zombies", 2 "Bucket Zombies", 3 "Fat Zombies", 4 "Teenager Zombies", else " No Name".
    static std::string nameZombie(int type);
    // One pooled node of "cos/enemy%d.csb" for 1, 2, ... up to the first that does not build, then one
    // of each pre-pooled effect.
    static void preLoadData();
    static Enemy* create();
    bool init();
    std::string fileName() const;
    static std::string effectUnderAttackFileName();
    static std::string effectDieFileName();

    // Binds the node and its "size", "sizeAttack", "hpBone"/"hpBar" children and its timeline; none
    // detaches the zombie from its node.
    void setSprite(eng::Node* node);
    void appear();
    void update();
    void move();
    void idle();
    void attack();
    // A hit from one of the hero's records; hitX: the hit point's x, fromX: where the attack comes from.
    void underAttack(MBullet* record, float hitX, float fromX);
    // A car runs into the zombie.
    void reduceHp(float amount);
    eng::Rect boundingBox() const;
    eng::Rect boundingBoxAttack() const;
    bool canAttack() const;
    bool isAttacking() const;
    bool isReady() const;
    static bool isEnemy(int value) { return value == 6; }
    void updateState();
    void addBullet();
    void updateTransform();
    void addBloodParticle(bool unused = false);
    // Gives a node back to the pool of its designer file.
    static void returnToPool(const std::string& file, eng::Node* node);

    // Clips; the timed ones return their duration in seconds.
    float animationAppear();
    void animationMove();
    void animationIdle();
    float anmationAtack();
    float animationUnderAttack();
    float animationUnderShoot();
    float animationUnderShoot_Laser();
    float animationUnderShoot_Fire();
    float animationDeadByShotGun();
    float animationDeadByLaser();
    float animationDeadByFire();
    float animationDeadByMaceColtAk();
    float animationDeadBySword();

    // ---- the zombie: node, boxes, health bar and clips; state and timers (clip, knock-back, strike delay);
    // its figures from the level record ----
    eng::Node* hpBone = nullptr;
    int type = 0;
    eng::Node* node = nullptr;
    eng::Node* sizeNode = nullptr;
    eng::Node* sizeAttackNode = nullptr;
    eng::ui::LoadingBar* hpBar = nullptr;
    EnemyState state = ENEMY_STATE_NONE;
    eng::Timeline* timeline = nullptr;
    ActorClip clipWalk, clipAttack, clipUnderAttack, clipUnderShoot, clipUnderShootLaser, clipWalkBurning;
    float hpBarTimer = 0;
    float stateTimer = -1;
    float knockBackSpeed = 0;
    int knockBackDirection = 0;
    float attackDelay = -1;
    float speed = 0;
    float hp = 0;
    float maxHp = 0;
    float damageMin = 0;
    float damageMax = 0;
    int coins = 0;
    // Whether the zombie strikes at all (canAttack() tests its state): false for runners (spawned with a
    // speed override), which never strike.
    bool canStrike = true;
    MainGame* game = nullptr;

protected:
    Enemy() = default;

private:
    float playNamed(const char* name);
    float dieBy(int weaponType);
    void startDeathReturn();
};
