// The hero's model: base values and upgrades, weapon lists from the slot lists, the shop preview, pick-ups,
// switching, healing, damage and death, the jump into a house.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/House.h"
#include "core/DataCharacterUpgrade.h"
#include "core/DataPlayerDefault.h"
#include "engine/designer/Timeline.h"
#include "hero_fixture.h"

namespace {

using herotest::HeroFixture;

// Drives one hero through his model and checks values, weapon lists, shown weapons and clips after
// each call. The base value test stops after setupPlayer and the shop preview attaches its own
// sprite without a battle, so neither of those heroes is updated. The other tests use makeHero,
// which saves the slot lists, puts the first gun in hand and has the street update the hero each
// frame. A blow or a jump therefore needs frames() before its effect shows, while switches,
// pick-ups, healing and hits are checked right after the call.
class HeroModelTest : public HeroFixture {
protected:
    static std::vector<std::string> keys(const eng::Vector<Weapon*>& list) {
        std::vector<std::string> out;
        for (Weapon* weapon : list) out.push_back(weapon->key);
        return out;
    }
    // A weapon without a node counts as hidden.
    static int visibleWeapons(const eng::Vector<Weapon*>& list) {
        int n = 0;
        for (Weapon* weapon : list) n += weapon->node && weapon->node->isVisible();
        return n;
    }
    int visibleWeapons() const { return visibleWeapons(hero->guns) + visibleWeapons(hero->melees); }
    // True only while the timeline runs and its frame lies within the clip, both ends included, so
    // a stopped timeline resting on the right frame does not count.
    bool playing(int clip) const {
        int frame = hero->timeline->getCurrentFrame();
        return hero->timeline->isPlaying() && frame >= hero->clips[clip].start &&
               frame <= hero->clips[clip].end;
    }
};

TEST_F(HeroModelTest, BaseValuesComeFromThePlayerRecordAndTheSavedUpgrades) {
    const DataPlayerDefault* base = MyData::getInstance()->getDataPlayerDefault("player1");
    ASSERT_NE(base, nullptr);
    // No sprite is attached, so these values must come from setupPlayer alone.
    Player* plain = Player::create();
    plain->setupPlayer();
    EXPECT_FLOAT_EQ(plain->hp, base->hp);
    EXPECT_FLOAT_EQ(plain->maxHp, base->hp);
    EXPECT_FLOAT_EQ(plain->speed, base->move_normal);
    EXPECT_FLOAT_EQ(plain->hurtSpeed, base->move_under_attack);
    EXPECT_FLOAT_EQ(plain->damageBonus, base->damge);
    EXPECT_EQ(plain->attackState, PLAYER_ATTACK_NONE);
    EXPECT_FLOAT_EQ(plain->bulletDelay, -1);
    EXPECT_FLOAT_EQ(plain->hurtTimer, -1);
    plain->release();

    // Character upgrades add their step (the table is read when a battle needs it before any screen did);
    // a level past the list (an edited save) takes the last step.
    ASSERT_TRUE(MyData::getInstance()->characterUpgrades.empty());
    const char* stats[] = {"hp", "speed", "damge"};
    for (const char* stat : stats) SaveLoadData::saveLevelUpgradeCharacter(stat, 1000);
    Player* strong = Player::create();
    strong->setupPlayer();
    float step[3];
    for (int i = 0; i < 3; ++i) {
        // The expected step is read from the table, not written here, so a change of the sample
        // data does not break the test.
        const DataCharacterUpgrade* upgrade = MyData::getInstance()->getDataCharactreUpgrade(stats[i]);
        ASSERT_NE(upgrade, nullptr) << stats[i];
        ASSERT_FALSE(upgrade->valueUpgrade.empty());
        step[i] = upgrade->valueUpgrade.back();
    }
    EXPECT_FLOAT_EQ(strong->maxHp, base->hp + step[0]);
    EXPECT_FLOAT_EQ(strong->hp, strong->maxHp);
    EXPECT_FLOAT_EQ(strong->speed, base->move_normal + step[1]);
    // The speed upgrade raises only the normal speed; the speed under attack keeps its base value.
    EXPECT_FLOAT_EQ(strong->hurtSpeed, base->move_under_attack);
    EXPECT_FLOAT_EQ(strong->damageBonus, base->damge + step[2]);
    strong->release();
}

TEST_F(HeroModelTest, WeaponListsFollowTheSlotListsAndSkipWhatTheTableLacks) {
    // A slot list is pairs of slot number and weapon key. Slot numbers set the order, not the
    // place in the text: "2,ak,0,colt,1,shotgun" gives colt, shotgun, ak. A null or unknown key
    // leaves no gap, so "0,colt,1,null,2,ak" gives two guns at indexes 0 and 1. Text that does not
    // form such pairs gives an empty list.
    const struct {
        const char* guns;
        const char* melees;
        std::vector<std::string> gunKeys;
        std::vector<std::string> meleeKeys;
    } cases[] = {
        {"0,colt,1,shotgun", "0,katana", {"colt", "shotgun"}, {"katana"}},
        {"0,colt,1,null,2,ak", "0,null,1,mace", {"colt", "ak"}, {"mace"}},
        {"2,ak,0,colt,1,shotgun", "1,mace,0,katana", {"colt", "shotgun", "ak"}, {"katana", "mace"}},
        {"0,colt,1,raygun,2,bazooka", "0,spoon", {"colt", "bazooka"}, {}},
        {"0,katana,1,colt", "0,ak", {"katana", "colt"}, {"ak"}},  // the slot list decides, not the kind
        {"", "", {}, {}},
        {",,,colt,,", "garbage", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.guns) + " | " + c.melees);
        // makeHero overwrites the pointer without releasing the old hero, so the case before must
        // give up its reference here.
        if (hero) hero->release();
        makeHero(c.guns, c.melees);
        EXPECT_EQ(keys(hero->guns), c.gunKeys);
        EXPECT_EQ(keys(hero->melees), c.meleeKeys);
        EXPECT_EQ(hero->gunIndex, 0);
        EXPECT_EQ(hero->meleeIndex, 0);
        // The first gun is in hand and the only weapon shown; right-handed ones hang in the right hand.
        if (!c.gunKeys.empty()) {
            ASSERT_EQ(hero->weapon, hero->guns.at(0));
            EXPECT_EQ(visibleWeapons(), 1);
        } else {
            EXPECT_EQ(hero->weapon, nullptr);
            EXPECT_EQ(visibleWeapons(), 0);
        }
        for (const eng::Vector<Weapon*>* list : {&hero->guns, &hero->melees}) {
            for (Weapon* weapon : *list) {
                eng::Node* hand =
                    record(weapon->key)->rightHand ? hero->rightHandAnchor : hero->leftHandAnchor;
                EXPECT_EQ(weapon->node->getParent(), hand) << weapon->key;
            }
        }
    }
}

TEST_F(HeroModelTest, WithoutWeaponsFireBlowsAndSwitchesDoNothing) {
    // A null slot and an empty text both leave a list empty, so each command below meets a hero
    // with no current weapon. Attack steps come every fourth frame, so 40 frames give a wrongly
    // kept request ten chances to show.
    makeHero("0,null", "");
    hero->fire();
    hero->beat(false);
    hero->changeGunWeapon();
    hero->changeMeleeWeapon();
    hero->setWeaponGun();
    frames(40);
    EXPECT_EQ(hero->attackState, PLAYER_ATTACK_NONE);
    EXPECT_EQ(records(), 0u);
    EXPECT_EQ(hero->weapon, nullptr);
}

TEST_F(HeroModelTest, ShopPreviewCarriesTheWholeTableWithoutABattle) {
    // Built by hand because makeHero would set the game and schedule updates. The true passed to
    // setSprite fills the lists from the whole weapon table instead of the saved slots.
    hero = Player::create();
    hero->setupPlayer();
    eng::Node* node = Factory::getInstance()->getNode(Player::fileName());
    node->setScaleX(-1);
    street->addChild(node, 1, "Player");
    hero->setSprite(node, true);
    hero->setWeaponGun();
    hero->idel(false);
    std::vector<std::string> guns, melees;
    // The expected lists are split by the weapon's kind and keep the table's order, which the
    // hero's lists must match.
    for (const DataWeaponDefault* data : MyData::getInstance()->weaponDefaults) {
        (Weapon::isGun(Weapon::typeOfText(data->type)) ? guns : melees).push_back(data->key);
    }
    EXPECT_EQ(keys(hero->guns), guns);
    EXPECT_EQ(keys(hero->melees), melees);
    EXPECT_EQ(hero->game, nullptr);
    EXPECT_EQ(hero->weapon, hero->guns.at(0));
    EXPECT_FALSE(hero->boostNode->isVisible());
    EXPECT_EQ(hero->moveState, PLAYER_MOVE_IDLE);

    // Choosing by key also moves the index of the matching list, and a gun is shown with its idle
    // clip.
    hero->setWeapon("ak");
    EXPECT_EQ(hero->weapon->key, "ak");
    EXPECT_EQ(hero->gunIndex, 2);
    EXPECT_EQ(visibleWeapons(), 1);
    EXPECT_TRUE(playing(CLIP_IDLE_AK));

    // A melee weapon is shown by its blow clip, looped, since no battle runs to start or end a
    // blow.
    hero->setWeapon("mace");
    EXPECT_EQ(hero->weapon->key, "mace");
    EXPECT_EQ(hero->meleeIndex, 1);
    EXPECT_EQ(visibleWeapons(), 1);
    EXPECT_TRUE(playing(CLIP_BEAT_MACE));
    EXPECT_TRUE(hero->timeline->isLoop());

    // An unknown key leaves the weapon in hand as it was.
    hero->setWeapon("nothing");
    EXPECT_EQ(hero->weapon->key, "mace");
    frames(5);  // the preview is never updated and nothing runs into a battle
    EXPECT_EQ(records(), 0u);
}

TEST_F(HeroModelTest, PickUpAddsANewWeaponOnceAndMakesANewGunCurrent) {
    makeHero("0,colt,1,shotgun,2,ak", "0,katana");
    // Both keys are already carried, so neither list grows and the current gun stays.
    hero->addWeapon(record("colt"));
    hero->addWeapon(record("katana"));
    EXPECT_EQ(hero->guns.size(), 3u);
    EXPECT_EQ(hero->melees.size(), 1u);
    EXPECT_EQ(hero->weapon->key, "colt");

    // A new gun goes to the end of the list, here index 3 after three guns, and is taken in hand
    // at once.
    hero->addWeapon(record("bazooka"));
    ASSERT_EQ(hero->guns.size(), 4u);
    EXPECT_EQ(hero->gunIndex, 3);
    EXPECT_EQ(hero->weapon->key, "bazooka");
    EXPECT_EQ(visibleWeapons(), 1);

    // A new melee weapon joins its list but does not replace the gun in hand.
    hero->addWeapon(record("mace"));
    EXPECT_EQ(keys(hero->melees), (std::vector<std::string>{"katana", "mace"}));
    EXPECT_EQ(hero->weapon->key, "bazooka");
    hero->addWeapon(nullptr);
    EXPECT_EQ(hero->guns.size(), 4u);
}

TEST_F(HeroModelTest, SwitchingGunsWrapsAndDuringABlowOnlyMovesTheIndex) {
    makeHero("0,colt,1,shotgun", "0,katana,1,mace");
    // With two guns the index goes from 0 to 1 and back to 0.
    hero->changeGunWeapon();
    EXPECT_EQ(hero->weapon->key, "shotgun");
    hero->changeGunWeapon();
    EXPECT_EQ(hero->weapon->key, "colt");
    hero->changeMeleeWeapon();
    EXPECT_EQ(hero->meleeIndex, 1);
    hero->changeMeleeWeapon();
    EXPECT_EQ(hero->meleeIndex, 0);
    EXPECT_EQ(hero->weapon->key, "colt");  // the melee weapon shows only during a blow

    hero->beat(false);
    // Four frames hold exactly one attack step whatever the phase, so the blow has surely begun.
    frames(4);  // the blow starts at the next attack step
    ASSERT_EQ(hero->attackState, PLAYER_ATTACK_BEAT);
    EXPECT_EQ(hero->weapon->key, "katana");
    // The index moves at once but the katana stays in hand; the gun at the new index is taken up
    // only when the blow ends.
    hero->changeGunWeapon();
    EXPECT_EQ(hero->gunIndex, 1);
    EXPECT_EQ(hero->weapon->key, "katana");
    frames(40);  // the blow ends: the new gun is in hand
    EXPECT_EQ(hero->attackState, PLAYER_ATTACK_NONE);
    EXPECT_EQ(hero->weapon->key, "shotgun");
    EXPECT_EQ(visibleWeapons(), 1);
}

TEST_F(HeroModelTest, HealingStopsAtTheMaximum) {
    makeHero();
    hero->maxHp = 100;
    hero->hp = 80;
    // 80 + 50 would be 130 and is cut to 100; below, 30 + 20 stays under the maximum and is kept
    // whole.
    hero->plusHp(50);
    EXPECT_FLOAT_EQ(hero->hp, 100);
    hero->hp = 30;
    hero->plusHp(20);
    EXPECT_FLOAT_EQ(hero->hp, 50);
}

TEST_F(HeroModelTest, AHarmlessHitStillHurtsAndAFatalOneEndsEveryCommand) {
    makeHero("0,colt,1,shotgun");
    MBullet* strike = MBullet::create();
    float before = hero->hp;
    eng::AudioEngine::clearCalls();
    hero->underAttack(strike);  // damage range 0 to 0
    EXPECT_FLOAT_EQ(hero->hp, before);
    // The hurt time is the length of the hurt clip. The colt is in hand here, and the clip
    // expected for it is the one named for the shotgun.
    EXPECT_FLOAT_EQ(hero->hurtTimer, hero->clips[CLIP_UNDER_ATTACK_SHOTGUN].duration());
    EXPECT_GT(hero->hurtTimer, 0);
    EXPECT_TRUE(playing(CLIP_UNDER_ATTACK_SHOTGUN));
    EXPECT_EQ(plays("sfx/hero_hurt_1.mp3"), 1);

    // Equal bounds leave nothing to chance, and 5 more than his hit points is surely fatal. The
    // hurt time of the first hit is still running, so it does not shield him from the second.
    strike->damageMin = strike->damageMax = before + 5;
    hero->underAttack(strike);
    EXPECT_LE(hero->hp, 0);
    EXPECT_TRUE(playing(CLIP_DEAD));
    EXPECT_FALSE(hero->timeline->isLoop());
    EXPECT_EQ(plays("sfx/hero_die.mp3"), 1);
    EXPECT_FLOAT_EQ(hero->hurtTimer, hero->clips[CLIP_DEAD].duration());
    EXPECT_EQ(visibleWeapons(), 0);

    // Each command below is given to a dead hero; the checks after 20 frames show that none moved
    // him, switched his gun, fired or played the death sound again.
    float x = heroX();
    hero->moveLeft();
    hero->idel(true);
    hero->changeGunWeapon();
    hero->fire();
    hero->underAttack(strike);  // a dead hero is not hit again
    frames(20);
    EXPECT_EQ(plays("sfx/hero_die.mp3"), 1);
    EXPECT_EQ(hero->moveState, PLAYER_MOVE_IDLE);
    EXPECT_EQ(hero->weapon->key, "colt");
    EXPECT_FLOAT_EQ(heroX(), x);
    EXPECT_EQ(records(), 0u);
    strike->release();
}

TEST_F(HeroModelTest, AHitDuringABlowCostsHitPointsButNoHurtTime) {
    makeHero();
    hero->beat(false);
    frames(4);
    ASSERT_EQ(hero->attackState, PLAYER_ATTACK_BEAT);
    MBullet* strike = MBullet::create();
    strike->damageMin = strike->damageMax = 10;
    float before = hero->hp;
    float hurt = hero->hurtTimer;
    // The hit points fall by exactly 10, but the hurt timer keeps the value it had just before the
    // hit, since a blow is under way.
    hero->underAttack(strike);
    EXPECT_FLOAT_EQ(hero->hp, before - 10);
    EXPECT_FLOAT_EQ(hero->hurtTimer, hurt);
    strike->release();
}

TEST_F(HeroModelTest, TheJumpIntoAHouseFacesItLandsHiddenAndLastsByItsDistance) {
    makeHero("0,colt", "0,katana", 400);
    hero->node->setScaleX(1);  // facing left, the house is to the right
    float y = hero->node->getPositionY();
    // The target is 64 above the road, yet he must land at his starting height: only its x is
    // where he ends up.
    hero->jumpInHouse(eng::Vec2(700, y + 64));
    EXPECT_FLOAT_EQ(hero->node->getScaleX(), -1);
    EXPECT_TRUE(hero->jumping);
    // The house time is already set at the jump, before he lands.
    EXPECT_FLOAT_EQ(hero->houseTimer, 1);
    // (300 + 50) / 800 s = 26.25 frames: still in the air after 26, landed by the 28th.
    frames(26);
    EXPECT_TRUE(hero->jumping);
    EXPECT_TRUE(hero->node->isVisible());
    frames(2);
    EXPECT_FALSE(hero->jumping);
    EXPECT_FALSE(hero->node->isVisible());
    EXPECT_FLOAT_EQ(hero->node->getPositionX(), 700);
    EXPECT_FLOAT_EQ(hero->node->getPositionY(), y);
}

}  // namespace
