/*
 * Turns a weapon table record and its saved upgrade into attack figures, and drives the weapon's
 * clip, sound and cooldown. The key comes first: setData stores it, fileName builds the designer
 * path from it, and setSprite then binds the node loaded by the caller. After that the cooldown
 * timer links the calls: runActionAttack and ignoreAttack start it, update runs it down once a
 * frame, and isAttack reads it. The kind set by setData picks the casing effect and the sound, and
 * decides whether reset acts.
 */
#include "battle/Weapon.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "battle/ActorKit.h"
#include "core/DataWeaponDefault.h"
#include "core/DataWeaponUpgrade.h"
#include "core/MyData.h"
#include "core/SaveLoadData.h"
#include "core/Sound.h"
#include "engine/designer/Timeline.h"
#include "engine/scene/Node.h"

namespace {

// The record's "type" texts, in the order they are compared.
struct TypeText {
    const char* text;
    WeaponType type;
};
constexpr TypeText kTypeTexts[] = {
    {"gun_colt", WEAPON_COLT},       {"gun_ak", WEAPON_AK},       {"shotgun", WEAPON_SHOTGUN},
    {"gun_bazooka", WEAPON_BAZOOKA}, {"melee_mace", WEAPON_MACE}, {"melee_katana", WEAPON_KATANA},
    {"gun_laser", WEAPON_LASER},     {"gun_fire", WEAPON_FIRE},
};

// The damage step of a saved upgrade level: none at level 0 or below or without an upgrade record; a
// level past the list takes its last step (the shop never stores one, an edited save may).
float upgradeStep(const std::string& key) {
    int level = SaveLoadData::loadLevelUpgradeWeapon(key, 0);
    if (level < 1) return 0;
    const DataWeaponUpgrade* upgrade = MyData::getInstance()->getDataWeaponUpgrade(key);
    if (!upgrade || upgrade->damgeUpgrade.empty()) return 0;
    // Level 1 is the first step, hence the minus one. With three steps, level 2 reads index 1 and
    // level 5 is held at index 2. The cast to an unsigned type relies on the return above for
    // levels below 1.
    std::size_t index =
        std::min<std::size_t>(static_cast<std::size_t>(level - 1), upgrade->damgeUpgrade.size() - 1);
    return upgrade->damgeUpgrade[index];
}

}  // namespace

// Gives null when memory runs out, and leaves the call of init to the caller.
Weapon* Weapon::create() {
    return new (std::nothrow) Weapon();
}

// Only the two retained pointers are released; attackSizeNode is borrowed from the node's tree.
Weapon::~Weapon() {
    if (timeline) timeline->release();
    if (node) node->release();
}

bool Weapon::init() {
    cooldown = -1;
    cooldownTimer = -1;
    return true;
}

WeaponType Weapon::typeOfText(const std::string& text) {
    for (const TypeText& entry : kTypeTexts) {
        if (text == entry.text) return entry.type;
    }
    return WEAPON_NONE;
}

// A null record changes nothing. The upgrade step shifts both ends of the damage range, so its
// width stays: a step of 5 turns 10 to 14 into 15 to 19.
void Weapon::setData(const DataWeaponDefault* record) {
    if (!record) return;
    float step = upgradeStep(record->key);
    key = record->key;
    damageMin = step + record->min_damge;
    damageMax = step + record->max_damge;
    knockBack = record->fight_off;
    cooldown = record->delay_attack;
    recoil = record->push_back;
    bulletsPerShot = record->bullet_fire;
    moveSlowdown = record->decrease_move;
    keepAttack = record->keep_shoot;
    WeaponType kind = typeOfText(record->type);
    // An unknown type text keeps the kind the weapon already had.
    if (kind != WEAPON_NONE) type = kind;
    // Ready to attack at once, without waiting out a first cooldown.
    cooldownTimer = 0;
}

std::string Weapon::fileName() const {
    return "cos/node_gun/" + key + ".csb";
}

void Weapon::setSprite(eng::Node* newNode) {
    // Retained before the old one is released, so that binding the same node again cannot free it
    // in between.
    if (newNode) newNode->retain();
    if (node) node->release();
    node = newNode;
    if (!node) return;
    attackSizeNode = node->getChildByName("attackSize");
    eng::Node* splash = node->getChildByName("areaDamge");
    areaDamage = splash ? splash->getBoundingBox().size.width : -1;
    eng::Timeline* newTimeline = timelineOf(node);
    if (newTimeline) newTimeline->retain();
    if (timeline) timeline->release();
    timeline = newTimeline;
}

std::string Weapon::bulletParticleName() const {
    switch (type) {
        case WEAPON_COLT:
            return "cos/bullet_down_colt.csb";
        case WEAPON_SHOTGUN:
            return "cos/bullet_down_shotgun.csb";
        case WEAPON_AK:
            return "cos/bullet_down_ak.csb";
        case WEAPON_BAZOOKA:
            return "cos/bullet_down_bazooka.csb";
        default:
            // This is the word "null", not an empty text or a null pointer, so callers have to
            // compare against it.
            return "null";
    }
}

// Does not test the cooldown itself; callers ask isAttack first. A missing timeline or clip skips
// only the animation.
void Weapon::runActionAttack() {
    if (timeline) {
        auto clip = timeline->getAnimationInfo("attack");
        if (clip) timeline->gotoFrameAndPlay(clip->startIndex + 1, clip->endIndex, false);
    }
    cooldownTimer = cooldown;
    const char* sound = nullptr;
    // Declared outside the switch because sound may point into it until the play call.
    char formatted[64];
    switch (type) {
        case WEAPON_MACE:
            sound = "sfx/melee_mace.mp3";
            break;
        case WEAPON_COLT:
            std::snprintf(formatted, sizeof formatted, "sfx/gun_colt_%d.mp3", 1);
            sound = formatted;
            break;
        case WEAPON_SHOTGUN:
            std::snprintf(formatted, sizeof formatted, "sfx/gun_shot_%d.mp3", 1);
            sound = formatted;
            break;
        case WEAPON_AK:
            std::snprintf(formatted, sizeof formatted, "sfx/gun_ak_%d.mp3", 1);
            sound = formatted;
            break;
        case WEAPON_KATANA:
            sound = "sfx/melee_katana.mp3";
            break;
        case WEAPON_BAZOOKA:
            sound = "sfx/gun_banzooka_explode.mp3";
            break;
        default:
            break;
    }
    if (sound) Sound::getInstance()->PlaySoundEffect(sound, false);
}

void Weapon::update() {
    // Stops at the first value below zero: 0.04 s goes to about 0.023, 0.007 and -0.01, then rests
    // there.
    if (cooldownTimer >= 0) cooldownTimer -= kFrameSeconds;
}

bool Weapon::isAttack() const {
    return cooldownTimer <= 0;
}

bool Weapon::isKeepAttack() const {
    return keepAttack;
}

eng::Rect Weapon::boundingBoxAttack(float facing) const {
    if (!attackSizeNode) return eng::Rect();
    eng::Vec2 origin = attackSizeNode->getPosition();
    // The marker's position is relative to its parent, so the parent does the conversion.
    if (eng::Node* parent = attackSizeNode->getParent()) origin = parent->convertToWorldSpace(origin);
    eng::Size size = attackSizeNode->getBoundingBox().size;
    // With the marker at x 300 and a width of 80, facing 1 gives 220 to 300 and facing -1 gives
    // 300 to 380.
    if (facing > 0) origin.x -= facing * size.width;
    return eng::Rect(origin, size);
}

void Weapon::reset() {
    if (!isLaserType(type) || !timeline) return;
    auto clip = timeline->getAnimationInfo("attack");
    if (clip) timeline->gotoFrameAndPause(clip->startIndex);
}

// Spends the cooldown as an attack would, but without the attack clip or sound.
void Weapon::ignoreAttack() {
    cooldownTimer = cooldown;
    if (timeline) timeline->gotoFrameAndPlay(0, 0, false);
}

bool Weapon::isMaceWeapon(int type) {
    return type == WEAPON_MACE;
}
bool Weapon::isGunColt(int type) {
    return type == WEAPON_COLT;
}
bool Weapon::isShotGun(int type) {
    return type == WEAPON_SHOTGUN;
}
bool Weapon::isGunAK(int type) {
    return type == WEAPON_AK;
}
bool Weapon::isSwordWeapon(int type) {
    return type == WEAPON_KATANA;
}
bool Weapon::isGunBazooka(int type) {
    return type == WEAPON_BAZOOKA;
}
bool Weapon::isGunLaser(int type) {
    return type == WEAPON_LASER;
}
bool Weapon::isGunFire(int type) {
    return type == WEAPON_FIRE;
}
bool Weapon::isMeleeWeapon(int type) {
    return type == WEAPON_MACE || type == WEAPON_KATANA;
}
// Lists the kinds one by one, so WEAPON_NONE is neither gun nor melee.
bool Weapon::isGun(int type) {
    return type == WEAPON_COLT || type == WEAPON_SHOTGUN || type == WEAPON_AK || type == WEAPON_BAZOOKA ||
           type == WEAPON_LASER || type == WEAPON_FIRE;
}
bool Weapon::isLaserType(int type) {
    return type == WEAPON_LASER || type == WEAPON_FIRE;
}
