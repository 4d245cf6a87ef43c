// The hero of a battle: his designer node with its bones and hand anchors, 21 clips chosen by the weapon
// in hand, his guns and melee weapons, hit points, walking speeds and damage bonus, his attacks and the
// four-phase update that drives every timer. A second, battle-less hero is the shop's preview.
#pragma once

#include <string>

#include "battle/ActorKit.h"
#include "battle/Weapon.h"
#include "engine/base/Ref.h"
#include "engine/base/RefContainers.h"
#include "engine/base/Types.h"

namespace eng {
class Node;
class Timeline;
}  // namespace eng

class DataWeaponDefault;
class House;
class MainGame;
class MBullet;
class Transport;

enum PlayerMoveState {
    PLAYER_MOVE_NONE = 0,
    PLAYER_MOVE_IDLE = 1,
    PLAYER_MOVE_LEFT = 2,
    PLAYER_MOVE_RIGHT = 3
};
enum PlayerAttackState { PLAYER_ATTACK_NONE = 1, PLAYER_ATTACK_BEAT = 2, PLAYER_ATTACK_SHOOT = 3 };

// The phase (0 ... 3) of the next Player::update: 0 house and car, 1 attack, 2 timers, 3 hit record.
// Player::create sets it to 0; one counter for the whole program.
extern int updatePlayerType;

// One clip record copied from the hero's timeline (frames; unfilled when the timeline lacks the clip).
struct PlayerClip : ActorClip {
    std::string name;
};

// The hero's clips, in the order of `Player::clips`.
enum PlayerClipIndex {
    CLIP_IDLE_SHOOT_BAZOOKA,
    CLIP_STAND_SHOOT_COLT,
    CLIP_STAND_SHOOT_SHOTGUN,
    CLIP_STAND_SHOOT_AK,
    CLIP_STAND_SHOOT_LASER_FIRE,
    CLIP_IDLE_BAZOOKA,
    CLIP_IDLE_COLT,
    CLIP_IDLE_SHOTGUN,
    CLIP_IDLE_AK,
    CLIP_IDLE_LASER_FIRE,
    CLIP_DEAD,
    CLIP_UNDER_ATTACK_SHOTGUN,
    CLIP_UNDER_ATTACK_LASER_FIRE,
    CLIP_WALK_AK,
    CLIP_WALK_SHOTGUN,
    CLIP_WALK_COLT,
    CLIP_WALK_BAZOOKA,
    CLIP_WALK_LASER_FIRE,
    CLIP_WALK_SHOOT_SHOTGUN,
    CLIP_BEAT_MACE,
    CLIP_BEAT_KATANA,
    CLIP_COUNT
};

// Ownership: `create` hands out the first reference to its creator (no automatic release). The hero
// retains his weapons (melee weapons are released first) and keeps one reference to his node, which the
// street (or the shop's avatar) holds as a child; the weapon nodes are children of the hand anchors.
//
// Facing: the node's x scale 1 faces left, -1 faces right.
//
// Without a gun (an empty or unknown loadout) the hero holds no weapon: fire does nothing; without a melee
// weapon a blow does nothing. In the shop preview `game` is none and nothing reaches a battle.
class Player : public eng::Ref {
public:
    // ---- building ----
    // Pre-builds one pooled node of "cos/player.csb".
    static void preLoadData();
    static Player* create();
    ~Player() override;
    // The resets of `create` on an existing hero; true.
    bool init();
    // Hit points, speeds and damage bonus from the "player1" record and the saved character upgrades.
    void setupPlayer();
    static std::string fileName();
    // Binds the node, its bones and clips, creates the weapons (every weapon of the table when
    // allWeapons, else the saved loadout) and hides the strength glow.
    void setSprite(eng::Node* node, bool allWeapons);

    // ---- weapons ----
    void addWeapon(bool allWeapons);
    // A weapon picked up in a house; nothing when one of its key is carried already. A new gun becomes
    // the current gun.
    void addWeapon(const DataWeaponDefault* record);
    void setWeaponGun();
    void changeGunWeapon();
    void changeMeleeWeapon();
    void setWeaponMelee();
    // Shop preview: shows the weapon of that key.
    void setWeapon(const std::string& key);

    // ---- movement and states ----
    void moveLeft();
    void moveRight();
    void idel(bool force);
    void moveFinish();
    void updateTransform();
    // The body box ("size") in world space; facing right moves it one width to the left.
    eng::Rect boundingBox() const;
    // point in the hero node's parent space: the middle of the house's box.
    void jumpInHouse(const eng::Vec2& point);
    void landInHouse();
    void underAttack(const MBullet* record);
    void plusHp(float amount);

    // ---- clips (each does nothing and gives 0 when hp <= 0, but animationDead) ----
    void animationIdel();
    void animationMove();
    float animationStandShoot();
    float animationMoveShoot();
    float animationBeat(bool loop);
    float animationUnderAttack();
    float animationDead();

    // ---- attacks and the four-phase update ----
    // One phase step (house and car, attack, timers, hit record) and the per-frame work.
    void update();
    void fire();
    void beat(bool force);
    void setNotAttack();
    void updateAttack();
    void addBullet();
    void switchBackToGun();
    void endBlow();
    void updateAnimation();
    void changeStateAfterUnderAttack();

    // The weapon of the next hit record (the one that fired or struck), or none.
    Weapon* getAttackWeapon() const { return attackWeapon.get(); }

    // ---- the hero: node, bones, hand anchors and clips; move and attack state; his weapons; the car or
    // house he is in; hit points, speeds and boosts; the timers of the boosts, shots, hurt and house ----
    bool jumping = false;
    float strengthTimer = 0;
    float invisibleTimer = 0;
    eng::Node* bodyBone = nullptr;
    eng::Node* boostNode = nullptr;
    eng::Node* node = nullptr;  // retained
    eng::Node* sizeNode = nullptr;
    eng::Node* leftHandAnchor = nullptr;
    eng::Node* rightHandAnchor = nullptr;
    PlayerMoveState moveState = PLAYER_MOVE_NONE;
    eng::Timeline* timeline = nullptr;  // retained; the node's user object
    PlayerClip clips[CLIP_COUNT];
    PlayerAttackState attackState = PLAYER_ATTACK_NONE;
    bool fireQueued = false;
    Transport* car = nullptr;  // not owned; the battle's list holds it
    House* house = nullptr;    // not owned; the battle's list holds it
    Weapon* weapon = nullptr;  // the current weapon, one of guns or melees
    eng::Vector<Weapon*> guns;
    eng::Vector<Weapon*> melees;
    int gunIndex = 0;
    int meleeIndex = 0;
    float hp = 0;
    float maxHp = 100;
    MainGame* game = nullptr;  // none in the shop preview
    bool attackRequested = false;
    float shootTimer = 0;
    float bulletDelay = -1;
    float hurtTimer = -1;
    float speed = 0;
    float hurtSpeed = 0;
    float damageBonus = 0;
    float recoil = 0;
    bool finished = false;
    float houseTimer = 0;

protected:
    Player() = default;

private:
    // The tag of the actions the hero runs on his node (the blow's end, the jump into a house).
    static constexpr int kActionTag = 0x4845;
    void resetFields();
    void releaseBindings();
    Weapon* buildWeapon(const DataWeaponDefault* record);
    Weapon* gunAt(int index) const;
    Weapon* meleeAt(int index) const;
    // Hides the weapon in hand and shows the next one (none: empty hands).
    void holdWeapon(Weapon* next);
    void walkTo(PlayerMoveState direction);
    void turnTo(float scaleX);
    void applyRecoil();
    // Riding: face the car's way and keep to its x.
    void followCar();
    // Phase 0: the stay in a house and a car that has run dry.
    void updateHouseAndCar();
    void leaveHouse();
    void leaveDryCar();
    // Clip plays: looped start to end - 1, once start to end, whole start to end (looped or once).
    void playLooped(int clip);
    float playOnce(int clip);
    float playWhole(int clip, bool loop);
    void playIdleOrWalk();
    // The weapon that fired or struck at the last attack step; its record follows at phase 3.
    eng::RefPtr<Weapon> attackWeapon;
};
