// One gun or melee weapon the hero carries: its table values with the saved upgrade, its designer node in
// one of the hero's hands, its cooldown, attack box, attack clip and sound.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {
class Node;
class Timeline;
}  // namespace eng

class DataWeaponDefault;

// Weapon kinds; 0 is no kind at all. Melee are 1 and 5, guns the rest, beams 7 and 8.
enum WeaponType {
    WEAPON_NONE = 0,
    WEAPON_MACE = 1,
    WEAPON_COLT = 2,
    WEAPON_SHOTGUN = 3,
    WEAPON_AK = 4,
    WEAPON_KATANA = 5,
    WEAPON_BAZOOKA = 6,
    WEAPON_LASER = 7,
    WEAPON_FIRE = 8,
};

// Ownership: `create` hands out the first reference to its creator (no automatic release). The weapon
// keeps one reference to its node (which a hand anchor of the hero holds as a child) and to its timeline,
// so that it never points at a freed node; it never touches them once released.
class Weapon : public eng::Ref {
public:
    static Weapon* create();
    ~Weapon() override;
    // Sets cooldown and cooldownTimer to -1; true.
    bool init();

    // Fills the weapon from its table record and the saved upgrade level of its key. A level past the
    // record's upgrade list takes the list's last step; a key without an upgrade record takes none.
    void setData(const DataWeaponDefault* record);
    // "cos/node_gun/<key>.csb".
    std::string fileName() const;
    // Binds the designer node: the attack marker "attackSize", the splash width of "areaDamge" (-1 without
    // it) and the node's timeline. None leaves the weapon without a node.
    void setSprite(eng::Node* node);
    // The shell-casing effect file of the kind, "null" for kinds that drop none.
    std::string bulletParticleName() const;
    // Plays the "attack" clip from its second frame once, restarts the cooldown and plays the kind's sound.
    void runActionAttack();
    // One frame of cooldown: -1/60 s while the timer is not negative.
    void update();
    bool isAttack() const;
    bool isKeepAttack() const;
    // The attack box in world space; facing is the hero node's x scale (positive: facing left, the box
    // ends at the marker; negative: facing right, the box starts there).
    eng::Rect boundingBoxAttack(float facing) const;
    // A beam (laser, fire) stops, paused on the first frame of "attack"; other kinds: nothing.
    void reset();
    // Restarts the cooldown and plays frame 0 to 0 once.
    void ignoreAttack();

    static bool isMaceWeapon(int type);
    static bool isGunColt(int type);
    static bool isShotGun(int type);
    static bool isGunAK(int type);
    static bool isSwordWeapon(int type);
    static bool isGunBazooka(int type);
    static bool isGunLaser(int type);
    static bool isGunFire(int type);
    static bool isMeleeWeapon(int type);
    static bool isGun(int type);
    static bool isLaserType(int type);
    // The kind of a record's "type" text; WEAPON_NONE for a text that names none.
    static WeaponType typeOfText(const std::string& text);

    // ---- the weapon: its node, strike box and timeline; its figures from the weapon table (kind, damage,
    // splash, knock-back, recoil, slowdown, bullets per shot, cooldown) and the cooldown running ----
    eng::Node* node = nullptr;            // retained; a child of a hand anchor
    eng::Node* attackSizeNode = nullptr;  // a child of node
    float areaDamage = 0;                 // splash width; -1 without "areaDamge"
    eng::Timeline* timeline = nullptr;    // retained; the node's user object
    WeaponType type = WEAPON_NONE;
    int bulletsPerShot = 0;
    bool keepAttack = false;
    float cooldown = -1;       // seconds
    float cooldownTimer = -1;  // seconds left before the next attack
    float knockBack = 0;
    float damageMin = 0;
    float damageMax = 0;
    float recoil = 0;
    float moveSlowdown = 0;  // percent
    std::string key;

protected:
    Weapon() = default;
};
