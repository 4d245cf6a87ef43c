// Weapons: kinds and values from the tables, saved upgrades, cooldown, attack box, beam reset, attack sounds.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/Weapon.h"
#include "core/DataWeaponUpgrade.h"
#include "engine/designer/Timeline.h"
#include "hero_fixture.h"

namespace {

using herotest::HeroFixture;

// Builds weapons from the loaded tables and checks what setData, setSprite, runActionAttack,
// update and reset leave in their public fields. A weapon is first filled from its record and then
// given its designer node, from which it gets its timeline and attack marker. Expected numbers
// mostly come from the same records, so a change of balance in the tables does not break the
// tests. Attack sounds are read from the audio engine's list of calls, which has to be cleared
// before an attack is counted.
class WeaponTest : public HeroFixture {
protected:
    // A filled weapon of the table's record with its designer node, held by the test.
    Weapon* build(const std::string& key) {
        Weapon* weapon = Weapon::create();
        weapon->setData(record(key));
        eng::Node* node = Factory::getInstance()->getNode(weapon->fileName());
        // A null node is still passed to setSprite; tests that need the node assert it themselves.
        if (node) street->addChild(node);
        weapon->setSprite(node);
        built.pushBack(weapon);
        // The vector holds its own reference by now, so the one from create is given back.
        // Releasing before pushBack could destroy the weapon.
        weapon->release();
        return weapon;
    }
    eng::Vector<Weapon*> built;
};

// What the tables do not supply for a kind. A kind without a casing has the text "null" there,
// while a kind without an attack sound has a null pointer.
struct KindCase {
    const char* key;
    WeaponType type;
    const char* casing;
    const char* sound;  // nullptr: none
};

// The key also forms the node's file name, as in cos/node_gun/colt.csb. Sound names do not always
// follow the key, as the bazooka's shows.
const KindCase kKinds[] = {
    {"mace", WEAPON_MACE, "null", "sfx/melee_mace.mp3"},
    {"colt", WEAPON_COLT, "cos/bullet_down_colt.csb", "sfx/gun_colt_1.mp3"},
    {"shotgun", WEAPON_SHOTGUN, "cos/bullet_down_shotgun.csb", "sfx/gun_shot_1.mp3"},
    {"ak", WEAPON_AK, "cos/bullet_down_ak.csb", "sfx/gun_ak_1.mp3"},
    {"katana", WEAPON_KATANA, "null", "sfx/melee_katana.mp3"},
    {"bazooka", WEAPON_BAZOOKA, "cos/bullet_down_bazooka.csb", "sfx/gun_banzooka_explode.mp3"},
    {"laser", WEAPON_LASER, "null", nullptr},
    {"fire", WEAPON_FIRE, "null", nullptr},
};

TEST_F(WeaponTest, EveryKindTakesItsTableValuesCasingAndSound) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.key);
        const DataWeaponDefault* data = record(c.key);
        ASSERT_NE(data, nullptr);
        Weapon* weapon = build(c.key);
        EXPECT_EQ(weapon->type, c.type);
        EXPECT_EQ(weapon->key, c.key);
        EXPECT_EQ(weapon->fileName(), std::string("cos/node_gun/") + c.key + ".csb");
        EXPECT_FLOAT_EQ(weapon->damageMin, data->min_damge);
        EXPECT_FLOAT_EQ(weapon->damageMax, data->max_damge);
        EXPECT_FLOAT_EQ(weapon->knockBack, data->fight_off);
        EXPECT_FLOAT_EQ(weapon->cooldown, data->delay_attack);
        EXPECT_FLOAT_EQ(weapon->recoil, data->push_back);
        EXPECT_FLOAT_EQ(weapon->moveSlowdown, data->decrease_move);
        EXPECT_EQ(weapon->bulletsPerShot, data->bullet_fire);
        EXPECT_EQ(weapon->keepAttack, data->keep_shoot);
        EXPECT_FLOAT_EQ(weapon->cooldownTimer, 0);
        EXPECT_EQ(weapon->bulletParticleName(), c.casing);
        ASSERT_NE(weapon->node, nullptr);
        EXPECT_NE(weapon->attackSizeNode, nullptr);
        EXPECT_NE(weapon->timeline, nullptr);

        // Sounds of the previous kind must not count towards this one.
        eng::AudioEngine::clearCalls();
        weapon->runActionAttack();
        EXPECT_FLOAT_EQ(weapon->cooldownTimer, weapon->cooldown);
        int sounds = 0;
        // Counting every play2d call as well as the named one shows that the expected sound is the
        // only one.
        for (const auto& call : eng::AudioEngine::getCalls()) sounds += call.op == "play2d";
        if (c.sound) {
            EXPECT_EQ(plays(c.sound), 1);
            EXPECT_EQ(sounds, 1);
        } else {
            EXPECT_EQ(sounds, 0);
        }
        // The attack clip runs from its second frame.
        auto attack = weapon->timeline->getAnimationInfo("attack");
        // The value is dereferenced below, so a timeline without an attack clip has to end the
        // test here.
        ASSERT_TRUE(attack.has_value());
        EXPECT_EQ(weapon->timeline->getCurrentFrame(), attack->startIndex + 1);
        EXPECT_TRUE(weapon->timeline->isPlaying());
    }
}

TEST_F(WeaponTest, KindTestsSplitMeleeGunsAndBeams) {
    //                        0  mace colt shot ak  kat  baz  las  fire
    const bool melee[9] = {false, true, false, false, false, true, false, false, false};
    const bool beam[9] = {false, false, false, false, false, false, false, true, true};
    bool (*const single[8])(int) = {Weapon::isMaceWeapon, Weapon::isGunColt,     Weapon::isShotGun,
                                    Weapon::isGunAK,      Weapon::isSwordWeapon, Weapon::isGunBazooka,
                                    Weapon::isGunLaser,   Weapon::isGunFire};
    for (int kind = 0; kind <= 8; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(Weapon::isMeleeWeapon(kind), melee[kind]);
        // A gun is any kind but 0 that is not melee, so both beams count as guns too.
        EXPECT_EQ(Weapon::isGun(kind), kind != 0 && !melee[kind]);
        EXPECT_EQ(Weapon::isLaserType(kind), beam[kind]);
        // single[test] accepts kind test + 1 and no other: for kind 2 only single[1], isGunColt,
        // is true and the other seven are false.
        for (int test = 0; test < 8; ++test) EXPECT_EQ(single[test](kind), kind == test + 1);
    }
}

TEST_F(WeaponTest, SavedUpgradeAddsItsStepAndALevelPastTheListTakesTheLast) {
    const DataWeaponDefault* data = record("colt");
    const DataWeaponUpgrade* upgrade = MyData::getInstance()->getDataWeaponUpgrade("colt");
    ASSERT_NE(upgrade, nullptr);
    // The cases below index the first two steps, so a shorter list must stop the test before that.
    ASSERT_GE(upgrade->damgeUpgrade.size(), 2u);
    // Levels count from 1 while the list counts from 0: level 2 takes damgeUpgrade[1]. Zero and
    // negative levels add nothing, and 99 falls back to the last step.
    const struct {
        int level;
        float step;
    } cases[] = {
        {0, 0},
        {-3, 0},
        {1, upgrade->damgeUpgrade[0]},
        {2, upgrade->damgeUpgrade[1]},
        {99, upgrade->damgeUpgrade.back()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The level has to be saved before build, since the weapon's damage is filled in there; a
        // weapon from an earlier round would not show the new step.
        SaveLoadData::saveLevelUpgradeWeapon("colt", c.level);
        Weapon* weapon = build("colt");
        // One step raises both ends, so the spread between least and greatest damage stays as in
        // the table.
        EXPECT_FLOAT_EQ(weapon->damageMin, data->min_damge + c.step);
        EXPECT_FLOAT_EQ(weapon->damageMax, data->max_damge + c.step);
    }
}

TEST_F(WeaponTest, ARecordOfAnUnknownTypeIsAWeaponOfNoKind) {
    // The record lives on the stack and is not in the tables. It outlasts the weapon, which is
    // released at the end of the test.
    DataWeaponDefault odd;
    odd.key = "slingshot";
    odd.type = "gun_sling";
    odd.min_damge = 3;
    Weapon* weapon = Weapon::create();
    weapon->setData(&odd);
    EXPECT_EQ(weapon->type, WEAPON_NONE);
    // An unknown type costs the weapon its kind only; the numbers of the record are still taken
    // over.
    EXPECT_FLOAT_EQ(weapon->damageMin, 3);
    EXPECT_EQ(weapon->bulletParticleName(), "null");
    eng::AudioEngine::clearCalls();
    weapon->runActionAttack();  // no node, no timeline, no sound
    EXPECT_TRUE(eng::AudioEngine::getCalls().empty());
    // Without a node the attack box is empty.
    EXPECT_TRUE(weapon->boundingBoxAttack(1).isEmpty());
    weapon->release();
}

TEST_F(WeaponTest, CooldownOfHalfASecondIsReadyOnTheThirtiethUpdate) {
    Weapon* fresh = Weapon::create();
    // The timer starts below 0, so a new weapon can attack before any update has run.
    EXPECT_FLOAT_EQ(fresh->cooldownTimer, -1);
    EXPECT_TRUE(fresh->isAttack());
    fresh->release();

    Weapon* weapon = build("katana");
    EXPECT_TRUE(weapon->isAttack());
    // Set before the attack, because runActionAttack copies the cooldown into the timer. At 1/60 s
    // an update, 29 updates leave about 0.017 s and the thirtieth uses it up.
    weapon->cooldown = 0.5f;
    weapon->runActionAttack();
    for (int update = 1; update <= 29; ++update) {
        weapon->update();
        EXPECT_FALSE(weapon->isAttack()) << update;
    }
    weapon->update();
    EXPECT_TRUE(weapon->isAttack());
    // It settles just below 0 and stays there.
    for (int update = 0; update < 10; ++update) weapon->update();
    EXPECT_LT(weapon->cooldownTimer, 0);
    // The timer may pass 0 by one step at most. Had it kept counting through the ten extra
    // updates, it would be near -0.17.
    EXPECT_GT(weapon->cooldownTimer, -1.0f / 60 - 1e-6f);
}

TEST_F(WeaponTest, AttackBoxEndsAtTheMarkerFacingLeftAndStartsThereFacingRight) {
    Weapon* weapon = build("colt");
    weapon->node->setPosition(300, 200);
    // 1 asks for the box facing left and -1 for the one facing right. Both share the marker as an
    // edge, so their left sides lie exactly one width apart.
    eng::Rect left = weapon->boundingBoxAttack(1);
    eng::Rect right = weapon->boundingBoxAttack(-1);
    // The marker's position is relative to the weapon's node, while the boxes are compared in
    // world coordinates.
    eng::Vec2 marker = weapon->node->convertToWorldSpace(weapon->attackSizeNode->getPosition());
    float width = weapon->attackSizeNode->getBoundingBox().size.width;
    EXPECT_GT(width, 0);
    EXPECT_EQ(left.size, right.size);
    EXPECT_FLOAT_EQ(right.getMinX(), marker.x);
    EXPECT_FLOAT_EQ(left.getMaxX(), marker.x);
    EXPECT_FLOAT_EQ(right.getMinX() - left.getMinX(), width);
    EXPECT_FLOAT_EQ(left.getMinY(), marker.y);
}

TEST_F(WeaponTest, SplashWidthComesFromAreaDamgeOrIsMinusOne) {
    EXPECT_FLOAT_EQ(build("colt")->areaDamage, -1);
    Weapon* shotgun = build("shotgun");
    // Spelled as in the designer file; the weapon takes its splash width from this child, and -1
    // stands for a node without it.
    eng::Node* splash = shotgun->node->getChildByName("areaDamge");
    ASSERT_NE(splash, nullptr);
    EXPECT_FLOAT_EQ(shotgun->areaDamage, splash->getBoundingBox().size.width);
    EXPECT_GT(shotgun->areaDamage, 0);
}

TEST_F(WeaponTest, ResetFreezesABeamOnItsFirstAttackFrameAndLeavesOtherKinds) {
    for (const char* key : {"colt", "shotgun", "ak", "bazooka", "katana", "mace", "laser", "fire"}) {
        SCOPED_TRACE(key);
        Weapon* weapon = build(key);
        weapon->runActionAttack();
        // Lets the clip move on from where the attack started it, so a reset that rewinds can be
        // told from one that does nothing.
        frames(3);
        int frame = weapon->timeline->getCurrentFrame();
        weapon->reset();
        if (Weapon::isLaserType(weapon->type)) {
            EXPECT_EQ(weapon->timeline->getCurrentFrame(),
                      weapon->timeline->getAnimationInfo("attack")->startIndex);
            EXPECT_FALSE(weapon->timeline->isPlaying());
        } else {
            // For the other kinds reset may neither move the clip nor stop it, so a swing or shot
            // under way plays to its end.
            EXPECT_EQ(weapon->timeline->getCurrentFrame(), frame);
            EXPECT_TRUE(weapon->timeline->isPlaying());
        }
    }
}

}  // namespace
