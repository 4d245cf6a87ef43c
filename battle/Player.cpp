/*
 * Runs the hero of a battle: his values, the weapons in his hands, his steps and the clips that go
 * with them. setupPlayer reads values and bought upgrades, and setSprite binds the node and then
 * fills the weapon lists, which need its hand anchors. Move calls only record a direction and
 * start a clip; updateTransform takes the actual step. The clip methods choose by the weapon in
 * hand, and an hp of 0 or below closes nearly every path, so that the death clip is not replaced.
 */
#include "battle/Player.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "battle/Hud.h"
#include "battle/MBullet.h"
#include "battle/MainGame.h"
#include "battle/Transport.h"
#include "core/DataCharacterUpgrade.h"
#include "core/DataPlayerDefault.h"
#include "core/DataWeaponDefault.h"
#include "core/Factory.h"
#include "core/Kit.h"
#include "core/MyData.h"
#include "core/NodeLookup.h"
#include "core/SaveLoadData.h"
#include "core/Sound.h"
#include "core/VisibleRect.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/Sequence.h"
#include "engine/designer/Timeline.h"
#include "engine/scene/Node.h"

// A global shared by all heroes; making or initialising any hero sets it back to 0.
int updatePlayerType = 0;

namespace {

// setSprite reads this table by index, so the order has to be that of the CLIP_ constants. A name
// moved here without its constant would make the hero play the wrong clip.
const char* const kClipNames[CLIP_COUNT] = {
    "idle_shoot_bazooka",
    "stand_shoot_colt",
    "stand_shoot_shotgun",
    "stand_shoot_ak",
    "stand_shoot_laser_fire",
    "idle_bazooka",
    "idle_colt",
    "idle_shotgun",
    "idle_ak",
    "idle_laser_fire",
    "dead",
    "under_attack_shotgun",
    "under_attack_laser_fire",
    "walk_ak",
    "walk_shotgun",
    "walk_colt",
    "walk_bazooka",
    "walk_laser_fire",
    "walk_shoot_shotgun",
    "beat_mace",
    "beat_katana",
};

// The bonus of a saved character level: none at level 0 or below or without a record; a level past the
// record's list takes its last step (the shop never stores one, an edited save may).
float characterBonus(const std::string& statistic) {
    int level = SaveLoadData::loadLevelUpgradeCharacter(statistic, 0);
    if (level < 1) return 0;
    // The boot does not read the upgrade table; a battle reached before any screen read it reads it here,
    // so that bought upgrades always count.
    MyData* data = MyData::getInstance();
    data->loadDataCharacterUpgrade();
    const DataCharacterUpgrade* record = data->getDataCharactreUpgrade(statistic);
    if (!record || record->valueUpgrade.empty()) return 0;
    // Levels count from 1 and the list from 0. With 5 steps, level 1 takes index 0, level 5 index
    // 4, and level 9 also index 4.
    std::size_t index =
        std::min<std::size_t>(static_cast<std::size_t>(level - 1), record->valueUpgrade.size() - 1);
    return record->valueUpgrade[index];
}

// The clip of the weapon kind in hand among the gun clips (AK, shotgun, colt, bazooka, beam), or -1.
int gunClip(const Weapon* weapon, int ak, int shotgun, int colt, int bazooka, int beam) {
    // The -1 is passed on unchecked: playLooped and playWhole take it as no clip, so a melee
    // weapon or an empty hand needs no test in the callers.
    if (!weapon) return -1;
    switch (weapon->type) {
        case WEAPON_AK:
            return ak;
        case WEAPON_SHOTGUN:
            return shotgun;
        case WEAPON_COLT:
            return colt;
        case WEAPON_BAZOOKA:
            return bazooka;
        case WEAPON_LASER:
        case WEAPON_FIRE:
            return beam;
        default:
            return -1;
    }
}

// Accepts null, so holdWeapon can go from or to an empty hand.
void showWeaponNode(Weapon* weapon, bool visible) {
    if (weapon && weapon->node) weapon->node->setVisible(visible);
}

}  // namespace

// ---- building ----

void Player::preLoadData() {
    Factory::getInstance()->addToStore(fileName());
}

// The hero is not autoreleased here, so the caller owns him. His values still have to come from
// setupPlayer and his node from setSprite.
Player* Player::create() {
    Player* player = new (std::nothrow) Player();
    if (player) player->resetFields();
    return player;
}

Player::~Player() {
    // The blow's and the jump's call-backs point at this hero: stop them before he goes.
    if (node) {
        node->stopAllActionsByTag(kActionTag);
        // Gives up the reference that setSprite took.
        node->release();
    }
    if (timeline) timeline->release();
    melees.clear();
    guns.clear();
}

bool Player::init() {
    resetFields();
    return true;
}

void Player::resetFields() {
    maxHp = 100;
    attackState = PLAYER_ATTACK_NONE;
    bulletDelay = -1;
    // updateTransform uses the hurt speed only while this is above 0, so -1 means he is not hurt.
    hurtTimer = -1;
    updatePlayerType = 0;
}

void Player::setupPlayer() {
    float hpBonus = characterBonus("hp");
    float speedBonus = characterBonus("speed");
    float damageBonusStep = characterBonus("damge");
    const DataPlayerDefault* record = MyData::getInstance()->getDataPlayerDefault("player1");
    if (!record) {
        // No hero record: the creation defaults with the upgrades.
        maxHp = hp = maxHp + hpBonus;
        speed = speedBonus;
        damageBonus = damageBonusStep;
        return;
    }
    maxHp = hp = record->hp + hpBonus;
    speed = record->move_normal + speedBonus;
    hurtSpeed = record->move_under_attack;
    damageBonus = record->damge + damageBonusStep;
}

std::string Player::fileName() {
    return "cos/player.csb";
}

void Player::setSprite(eng::Node* newNode, bool allWeapons) {
    if (!newNode) return;
    // Retained before the old bindings go. If the same node is passed again, releasing first could
    // free it.
    newNode->retain();
    releaseBindings();
    node = newNode;
    sizeNode = node->getChildByName("size");
    bodyBone = node->getChildByName("body_bone");
    boostNode = node->getChildByName("boostTreng");
    // The hand anchors have to be found before addWeapon below, as buildWeapon hangs the weapon
    // nodes under them.
    leftHandAnchor = getNodeByPath(node, "body_bone/left_hand_bone/hand_l/weapon_left/weapon");
    rightHandAnchor = getNodeByPath(node, "body_bone/right_hand_bone/weapon_right/weapon");
    timeline = timelineOf(node);
    if (timeline) timeline->retain();
    for (int i = 0; i < CLIP_COUNT; ++i) {
        // The cast assigns only the base part that readClip returns; the clip's name is a field of
        // its own, set on the next line.
        static_cast<ActorClip&>(clips[i]) = readClip(timeline, kClipNames[i]);
        clips[i].name = kClipNames[i];
    }
    addWeapon(allWeapons);
    if (boostNode) boostNode->setVisible(false);
}

// Stops the tagged action first, because the jump's call-back would still act on this hero after
// he has let go of the node. The other pointers are not retained and belong to the old node, so
// they are cleared with it.
void Player::releaseBindings() {
    if (node) {
        node->stopAllActionsByTag(kActionTag);
        node->release();
    }
    if (timeline) timeline->release();
    node = nullptr;
    timeline = nullptr;
    sizeNode = bodyBone = boostNode = leftHandAnchor = rightHandAnchor = nullptr;
}

// ---- weapons ----

Weapon* Player::buildWeapon(const DataWeaponDefault* record) {
    // The caller gets one reference and has to release it after putting the weapon in a list. The
    // record must not be null.
    Weapon* built = Weapon::create();
    if (!built) return nullptr;
    built->setData(record);
    eng::Node* weaponNode = Factory::getInstance()->getNode(built->fileName());
    if (weaponNode) {
        // Hidden until holdWeapon takes it in hand; otherwise every carried weapon would show at
        // once.
        weaponNode->setVisible(false);
        built->setSprite(weaponNode);
        eng::Node* anchor = record->rightHand ? rightHandAnchor : leftHandAnchor;
        if (anchor && weaponNode->getParent() != anchor) {
            // A pooled node keeps the parent it had; it belongs in this hand now.
            if (weaponNode->getParent()) weaponNode->removeFromParentAndCleanup(false);
            anchor->addChild(weaponNode);
        }
    }
    // A weapon whose node could not be made is still returned; the places that use its node test
    // for it.
    return built;
}

// Rebuilds both lists, from the whole weapon table or from the saved loadout. Nothing is in hand
// afterwards, so a weapon has to be taken up separately, for example with setWeaponGun.
void Player::addWeapon(bool allWeapons) {
    auto dropAll = [](eng::Vector<Weapon*>& list) {
        for (Weapon* carried : list) {
            if (carried->node) carried->node->removeFromParent();
        }
        list.clear();
    };
    // Cleared before the lists, which may hold the last reference to these weapons.
    weapon = nullptr;
    attackWeapon = nullptr;
    dropAll(melees);
    dropAll(guns);
    MyData* data = MyData::getInstance();
    auto append = [this](const DataWeaponDefault* record, eng::Vector<Weapon*>& list) {
        Weapon* built = buildWeapon(record);
        if (!built) return;
        list.pushBack(built);
        // pushBack takes its own reference, so this drops the one from creation and leaves the
        // list as the owner.
        built->release();
    };
    if (allWeapons) {
        for (const DataWeaponDefault* record : data->weaponDefaults) {
            append(record, Weapon::isGun(Weapon::typeOfText(record->type)) ? guns : melees);
        }
    } else {
        // Saved loadout 1 holds the guns and loadout 2 the melee weapons, and each fills its own
        // list.
        const struct {
            int slot;
            eng::Vector<Weapon*>* list;
        } loadouts[] = {{1, &guns}, {2, &melees}};
        for (const auto& loadout : loadouts) {
            auto slots =
                Kit::convertStrTo_int_string(SaveLoadData::loadWeaponSelected(loadout.slot, ""), ",");
            for (const auto& entry : slots) {
                // Free slots ("null") and keys the table does not know are skipped.
                const DataWeaponDefault* record = data->getDataWeaponDefault(entry.second);
                if (record) append(record, *loadout.list);
            }
        }
    }
    gunIndex = meleeIndex = 0;
}

// Adds one weapon during play. A key already carried in either list is ignored, so no weapon is
// held twice. A new gun is taken in hand at once unless a blow is running or the hero is dead; a
// melee weapon only joins its list.
void Player::addWeapon(const DataWeaponDefault* record) {
    if (!record) return;
    for (const eng::Vector<Weapon*>* list : {&melees, &guns}) {
        for (Weapon* carried : *list) {
            if (carried->key == record->key) return;
        }
    }
    Weapon* built = buildWeapon(record);
    if (!built) return;
    if (Weapon::isMeleeWeapon(built->type)) {
        melees.pushBack(built);
    } else {
        guns.pushBack(built);
        // changeGunWeapon adds one before it selects, so the index is set to the place before the
        // new gun. With 2 guns carried the list grows to 3, the index becomes 1 and then 2; for a
        // first gun it goes from -1 to 0.
        gunIndex = static_cast<int>(guns.size()) - 2;
        changeGunWeapon();
    }
    built->release();
}

// Hiding comes before showing, so holding the same weapon again leaves it visible.
void Player::holdWeapon(Weapon* next) {
    showWeaponNode(weapon, false);
    weapon = next;
    showWeaponNode(weapon, true);
}

// An index outside the list gives null, which leaves the hand empty when passed to holdWeapon.
Weapon* Player::gunAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= guns.size()) return nullptr;
    return guns.at(static_cast<std::size_t>(index));
}

Weapon* Player::meleeAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= melees.size()) return nullptr;
    return melees.at(static_cast<std::size_t>(index));
}

void Player::setWeaponGun() {
    holdWeapon(gunAt(gunIndex));
    if (weapon) weapon->reset();
}

void Player::changeGunWeapon() {
    if (hp <= 0 || guns.empty()) return;
    ++gunIndex;
    // Wraps to the first gun: with 3 guns the index goes 2, 3, then 0.
    if (gunIndex < 0 || static_cast<std::size_t>(gunIndex) >= guns.size()) gunIndex = 0;
    // During a blow only the index moves, so the melee weapon stays in hand; the gun chosen
    // appears with the next setWeaponGun.
    if (attackState == PLAYER_ATTACK_BEAT) return;
    setWeaponGun();
    playIdleOrWalk();
}

// Changes only the choice; the weapon comes into hand with setWeaponMelee. With no melee weapons
// the index stays 0 and meleeAt gives null.
void Player::changeMeleeWeapon() {
    if (hp <= 0) return;
    ++meleeIndex;
    if (static_cast<std::size_t>(meleeIndex) >= melees.size()) meleeIndex = 0;
}

void Player::setWeaponMelee() {
    holdWeapon(meleeAt(meleeIndex));
}

// Guns are searched before melee weapons, and an unknown key changes nothing. A gun puts the hero
// in his idle clip, while a melee weapon starts its blow clip in a loop.
void Player::setWeapon(const std::string& key) {
    for (std::size_t i = 0; i < guns.size(); ++i) {
        if (guns.at(i)->key != key) continue;
        gunIndex = static_cast<int>(i);
        holdWeapon(guns.at(i));
        weapon->reset();
        if (hp > 0) {
            // Shooting slows the timeline to 0.6 in updateTransform, so the normal speed is
            // restored before the idle clip starts.
            if (timeline) timeline->setTimeSpeed(1);
            animationIdel();
            moveState = PLAYER_MOVE_IDLE;
        }
        return;
    }
    for (std::size_t i = 0; i < melees.size(); ++i) {
        if (melees.at(i)->key != key) continue;
        meleeIndex = static_cast<int>(i);
        holdWeapon(melees.at(i));
        animationBeat(true);
        return;
    }
}

// ---- movement and states ----

void Player::playIdleOrWalk() {
    if (moveState == PLAYER_MOVE_IDLE) {
        animationIdel();
    } else if (moveState == PLAYER_MOVE_LEFT || moveState == PLAYER_MOVE_RIGHT) {
        animationMove();
    }
}

void Player::walkTo(PlayerMoveState direction) {
    if (hp <= 0 || finished) return;
    // The walk clip starts only when he leaves the idle state, so repeated calls or a change of
    // direction do not restart it. This has to be tested before moveState is overwritten.
    if (moveState == PLAYER_MOVE_IDLE && attackState != PLAYER_ATTACK_BEAT) animationMove();
    moveState = direction;
    // Landing in a house hides the node; walking brings it back.
    if (node && !node->isVisible()) node->setVisible(true);
}

void Player::moveLeft() {
    walkTo(PLAYER_MOVE_LEFT);
}

void Player::moveRight() {
    walkTo(PLAYER_MOVE_RIGHT);
}

// Without force the idle clip starts only if he was walking and no blow is running. With force it
// starts in any case, even over a blow.
void Player::idel(bool force) {
    if (hp <= 0) return;
    if (timeline) timeline->setTimeSpeed(1);
    if (force || (moveState != PLAYER_MOVE_IDLE && attackState != PLAYER_ATTACK_BEAT)) animationIdel();
    moveState = PLAYER_MOVE_IDLE;
}

void Player::moveFinish() {
    if (finished) return;
    // From here on walkTo refuses new directions, so nothing turns him back, and updateTransform
    // lets him pass the right edge of the screen.
    finished = true;
    if (moveState == PLAYER_MOVE_IDLE && attackState != PLAYER_ATTACK_BEAT) animationMove();
    moveState = PLAYER_MOVE_RIGHT;
}

eng::Rect Player::boundingBox() const {
    return actorBox(node, sizeNode, true);
}

// A positive scale faces left and a negative one right. The callers in updateTransform check the
// sign first, so the flag is raised only on a real turn.
void Player::turnTo(float scaleX) {
    node->setScaleX(scaleX);
    if (game) game->turnFlag = true;
}

void Player::updateTransform() {
    // A dead hero, one in a house or one in the middle of a blow keeps his place, though the
    // direction stays recorded and takes effect when the state ends.
    if (!node || hp <= 0 || house || attackState == PLAYER_ATTACK_BEAT) return;
    // While the shoot timer runs, a bazooka's recoil takes the place of the normal step, so he
    // cannot walk during it.
    if (shootTimer > 0 && weapon && Weapon::isGunBazooka(weapon->type)) {
        applyRecoil();
        return;
    }
    float base = hurtTimer > 0 ? hurtSpeed : speed;
    // The weapon's slowdown is a percentage, and shooting then leaves 60 percent of the rest:
    // speed 4 with slowdown 25 gives 3, and 1.8 while shooting. The step is a distance per call
    // and is not scaled by elapsed time.
    float step = base - base * (weapon ? weapon->moveSlowdown : 0) / 100;
    if (attackState == PLAYER_ATTACK_SHOOT) {
        if (timeline) timeline->setTimeSpeed(0.6f);
        step = step * 60 / 100;
    } else if (timeline) {
        timeline->setTimeSpeed(1);
    }
    // In a car he takes his position from it, so the step worked out above is not used.
    if (car) {
        followCar();
        return;
    }
    if (moveState == PLAYER_MOVE_RIGHT) {
        if (node->getScaleX() > 0) turnTo(-1);
        // The edge of his box is tested with the step already added, so he stops before leaving
        // the screen. A finished hero is let through to walk off.
        if (boundingBox().getMaxX() + step < VisibleRect::right().x || finished)
            node->setPositionX(node->getPositionX() + step);
    } else if (moveState == PLAYER_MOVE_LEFT) {
        if (node->getScaleX() < 0) turnTo(1);
        if (boundingBox().getMinX() - step > VisibleRect::left().x)
            node->setPositionX(node->getPositionX() - step);
    }
}

void Player::jumpInHouse(const eng::Vec2& point) {
    if (!node) return;
    houseTimer = 1;
    float x = node->getPositionX();
    if (point.x > x) {
        node->setScaleX(-1);
    } else if (point.x < x) {
        node->setScaleX(1);
    }
    jumping = true;
    // The time grows with the distance: 350 across gives (350 + 50) / 800 = 0.5 seconds, and a
    // jump straight up still takes 0.0625.
    float duration = (std::fabs(point.x - x) + 50) / 800;
    // The jump ends 50 above the start, and landInHouse takes the 50 back once he is hidden: from
    // height 100 he ends the jump at 150 and is set to 100 again.
    auto* jump = eng::JumpTo::create(duration, eng::Vec2(point.x, node->getPositionY() + 50), 50, 1);
    auto* land = eng::CallFunc::create([this] { landInHouse(); });
    eng::Action* action = eng::Sequence::create(jump, land);
    // The tag lets releaseBindings and the destructor stop the jump before its call-back can reach
    // a hero who is gone.
    action->setTag(kActionTag);
    node->runAction(action);
}

void Player::landInHouse() {
    if (node) {
        node->setPositionY(node->getPositionY() - 50);
        node->setVisible(false);
    }
    jumping = false;
}

void Player::underAttack(const MBullet* record) {
    // A dead hero takes no further hits: a second strike of the same check would play his death again.
    if (!record || hp <= 0) return;
    if (timeline) timeline->setTimeSpeed(1);
    // The damage is drawn anew for each hit from the record's range. A draw of 0 or less costs no
    // hp, but the hurt clip still plays.
    float damage = Kit::randomFloat(record->damageMin, record->damageMax);
    if (damage > 0) hp -= damage;
    if (game && game->hud) game->hud->setHp(hp, maxHp);
    // A hit during a blow costs hp without breaking the blow's clip. Otherwise the clip's length
    // becomes the hurt time, for which updateTransform uses the hurt speed.
    if (attackState != PLAYER_ATTACK_BEAT && hp > 0) hurtTimer = animationUnderAttack();
    if (hp <= 0) {
        // Death plays even over a blow, and the weapon is hidden with it.
        hurtTimer = animationDead();
        showWeaponNode(weapon, false);
    }
}

void Player::plusHp(float amount) {
    // Capped at the maximum: 90 plus 25 with a maximum of 100 gives 100.
    hp = std::min(hp + amount, maxHp);
    if (game && game->hud) game->hud->setHp(hp, maxHp);
}

// ---- clips ----

void Player::playLooped(int clip) {
    if (clip >= 0) playClipLoopedShort(timeline, clips[clip]);
}

float Player::playOnce(int clip) {
    return playWhole(clip, false);
}

void Player::animationIdel() {
    if (hp <= 0) return;
    // Melee weapons have no idle clip here, so with one in hand, or with none, the clip now
    // playing is left as it is.
    playLooped(gunClip(weapon, CLIP_IDLE_AK, CLIP_IDLE_SHOTGUN, CLIP_IDLE_COLT, CLIP_IDLE_BAZOOKA,
                       CLIP_IDLE_LASER_FIRE));
}

void Player::animationMove() {
    if (hp <= 0) return;
    playLooped(gunClip(weapon, CLIP_WALK_AK, CLIP_WALK_SHOTGUN, CLIP_WALK_COLT, CLIP_WALK_BAZOOKA,
                       CLIP_WALK_LASER_FIRE));
}

// Returns the length of the shot clip, or 0 when he is dead or holds no gun.
float Player::animationStandShoot() {
    if (hp <= 0) return 0;
    return playOnce(gunClip(weapon, CLIP_STAND_SHOOT_AK, CLIP_STAND_SHOOT_SHOTGUN, CLIP_STAND_SHOOT_COLT,
                            CLIP_IDLE_SHOOT_BAZOOKA, CLIP_STAND_SHOOT_LASER_FIRE));
}

// The result is a length in both cases. For a loop it is the length of one round, since the loop
// itself has no end.
float Player::playWhole(int clip, bool loop) {
    if (clip < 0) return 0;
    if (!loop) return playClipOnce(timeline, clips[clip]);
    playClipLooped(timeline, clips[clip]);
    return clips[clip].duration();
}

// Only the shotgun has a clip for shooting while walking; any other weapon gives 0 and leaves the
// current clip playing.
float Player::animationMoveShoot() {
    if (hp <= 0 || !weapon || !Weapon::isShotGun(weapon->type)) return 0;
    return playWhole(CLIP_WALK_SHOOT_SHOTGUN, true);
}

float Player::animationBeat(bool loop) {
    if (hp <= 0) return 0;
    bool mace = weapon && Weapon::isMaceWeapon(weapon->type);
    // Every weapon but the mace uses the katana clip, and so does an empty hand.
    return playWhole(mace ? CLIP_BEAT_MACE : CLIP_BEAT_KATANA, loop);
}

float Player::animationUnderAttack() {
    if (hp <= 0) return 0;
    bool beam = weapon && Weapon::isLaserType(weapon->type);
    // Only two hurt clips exist, so whatever is not of the laser type shares the shotgun's.
    float duration = playOnce(beam ? CLIP_UNDER_ATTACK_LASER_FIRE : CLIP_UNDER_ATTACK_SHOTGUN);
    Sound::getInstance()->PlaySoundEffect("sfx/hero_hurt_1.mp3", false);
    return duration;
}

// Has no hp test, unlike the other clip methods, because it is called when hp has already run out.
float Player::animationDead() {
    float duration = playOnce(CLIP_DEAD);
    Sound::getInstance()->PlaySoundEffect("sfx/hero_die.mp3", false);
    return duration;
}

// Reached only from updateTransform, which has checked both the node and the car. A standing car
// keeps his last facing, and only the horizontal position is copied, so his height stays his own.
void Player::followCar() {
    if (car->speed < 0) {
        node->setScaleX(1);
    } else if (car->speed > 0) {
        node->setScaleX(-1);
    }
    if (car->node) node->setPositionX(car->node->getPositionX());
}
