// The battle's rules that make the actors meet: the hero's hits on zombies and bosses, strikes on the hero
// and the villager, steering, cars running zombies down, conversation triggers, far zombies, spawning,
// getting into and out of houses and cars, house items and boosts.
#include <cmath>
#include <cstdlib>
#include <string>

#include "battle/ActorKit.h"
#include "battle/Boss.h"
#include "battle/ControlNode.h"
#include "battle/Enemy.h"
#include "battle/House.h"
#include "battle/HouseMission.h"
#include "battle/Hud.h"
#include "battle/Level.h"
#include "battle/MBullet.h"
#include "battle/MainGame.h"
#include "battle/NodeConversation.h"
#include "battle/Player.h"
#include "battle/Transport.h"
#include "battle/Villager.h"
#include "battle/Weapon.h"
#include "core/DataBoots.h"
#include "core/DataWeaponDefault.h"
#include "core/Factory.h"
#include "core/Kit.h"
#include "core/SaveLoadData.h"
#include "core/Sound.h"
#include "core/VisibleRect.h"
#include "engine/ui/LoadingBar.h"
#include "screens/LayerAchievement.h"

namespace {

// Sentinel for "no zombie was hit yet". It lets the first boss's middle be taken as it stands
// instead of being compared with a zombie's.
const float kNoHit = -1000;
// Multiplies the level's spawn offset to get the removal distance, so a zombie placed at that
// offset from the hero still has half as much again before it is dropped: an offset of 800 gives a
// limit of 1200.
const float kFarFactor = 1.5f;
// The z-orders go with height on the street: the upper lane is drawn behind the lower one, and
// cars are drawn in front of both.
const int kUpperLaneZ = 2;
const int kLowerLaneZ = 6;
const int kCarZ = 9;

// Boxes that meet: an empty box (an actor without its node or box) meets nothing.
bool meets(const eng::Rect& a, const eng::Rect& b) {
    // Callers pass a default Rect for a target that is absent or must be ignored, so this size
    // test is what turns "no target" into "no hit".
    if (a.size.width <= 0 || a.size.height <= 0 || b.size.width <= 0 || b.size.height <= 0) return false;
    return a.intersectsRect(b);
}

// The same rule as meets, for a tapped point: a car or house with an empty box cannot be chosen.
bool holds(const eng::Rect& box, const eng::Vec2& point) {
    return box.size.width > 0 && box.size.height > 0 && box.containsPoint(point);
}

// Works on a copy, so the caller's box keeps its width. The origin stays and the right part is cut
// off: x 100 with width 80 becomes 100 to 140, whichever way the actor faces.
eng::Rect leftHalf(eng::Rect box) {
    box.size.width /= 2;
    return box;
}

// x scale -1 faces right, 1 faces left. An actor facing away from the target turns to it.
void turnTowards(eng::Node* node, float ownMiddle, float targetMiddle) {
    // Only the facing changes here, not the position. Equal middles leave the actor as it is, so
    // it does not flip back and forth on top of its target. With scale 1, own middle 300 and
    // target 500, the scale becomes -1.
    if (!node) return;
    if (node->getScaleX() > 0 && targetMiddle > ownMiddle) {
        node->setScaleX(-1);
    } else if (node->getScaleX() < 0 && targetMiddle < ownMiddle) {
        node->setScaleX(1);
    }
}

void playEffect(const char* file) {
    Sound::getInstance()->PlaySoundEffect(file, false);
}

// The panel is reached as the parent of the bar, so a car without a bar has no panel and callers
// must test for null.
eng::Node* fuelPanelOf(Transport* car) {
    return car->fuelBar ? car->fuelBar->getParent() : nullptr;
}

}  // namespace

// ---- the hero's hits -----------------------------------------------------------------------------------

void MainGame::matchCollisionBulletWithEnemy() {
    const std::size_t count = playerHits.size();
    if (count == 0) return;
    // One flag per record, at the same index. Records are only marked during the loop and erased
    // after it, so the indices stay valid while hits are worked out.
    spentHits.assign(count, 0);
    const float heroMiddle = player ? player->boundingBox().getMidX() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        MBullet* record = playerHits.at(i);
        // A record whose life has run out is dropped without being tested against anybody.
        if (record->life <= 0) {
            spentHits[i] = 1;
            continue;
        }
        record->matchCollisionWithEnemy(zombies, hitZombies);
        record->matchCollisionWithBoss(bosses, hitBosses);
        float hitX = kNoHit;
        if (!hitZombies.empty()) {
            hitX = hitZombies.front()->boundingBox().getMidX();
            // One contact spends the record, but the targets already gathered in both lists still
            // take this hit below.
            spentHits[i] = 1;
        }
        if (!hitBosses.empty()) {
            spentHits[i] = 1;
            const float bossMiddle = hitBosses.front()->boundingBox().getMidX();
            // With both kinds hit, the record's direction picks the point: 1 takes the larger x, 2
            // the smaller, and another value keeps the zombie's. For a zombie at 400 and a boss at
            // 520, direction 1 gives 520 and direction 2 gives 400.
            if (hitX == kNoHit) {
                hitX = bossMiddle;
            } else if (record->direction == 1) {
                hitX = std::max(hitX, bossMiddle);
            } else if (record->direction == 2) {
                hitX = std::min(hitX, bossMiddle);
            }
        }
        float fromX = heroMiddle;
        // For these weapons the blow is measured from the middle of the record's own box, so
        // neither the hero's position nor the first target's counts.
        if (Weapon::isGunBazooka(record->weaponType) || Weapon::isLaserType(record->weaponType)) {
            hitX = fromX = record->rect.getMidX();
        }
        const bool melee = Weapon::isMeleeWeapon(record->weaponType);
        for (Enemy* zombie : hitZombies) {
            // A kill shows as the node going from set to null during underAttack. Comparing before
            // and after counts it once and leaves out a zombie that had already lost its node. A
            // melee kill raises both counters.
            const bool alive = zombie->node != nullptr;
            zombie->underAttack(record, hitX, fromX);
            if (alive && !zombie->node && hud) {
                hud->hitKills += 1;
                if (melee) hud->meleeKills += 1;
            }
        }
        if (!hitBosses.empty()) {
            // Done after the zombies have been handled, so they keep the shared point while the
            // bosses get the first boss's own middle.
            if (melee) hitX = hitBosses.front()->boundingBox().getMidX();
            for (Boss* boss : hitBosses) boss->underAttack(record, hitX, fromX);
        }
    }
    // Erasing from the back keeps the lower indices matched with their flags. With records 1 and 3
    // spent, 3 goes first and 1 still names the same record.
    for (std::size_t i = count; i-- > 0;) {
        if (spentHits[i]) playerHits.erase(i);
    }
    // These lists hold plain pointers without a reference, so they are emptied before the actors
    // can be released by later steps.
    hitZombies.clear();
    hitBosses.clear();
}

// ---- strikes landing (check 1) -------------------------------------------------------------------------

void MainGame::matchCollisionBulletWithPlayerOrMission() {
    if (enemyHits.empty()) return;
    int hits = 0;
    const eng::Rect heroBox = player ? player->boundingBox() : eng::Rect();
    // The villager takes part only while he has health left and is not marked safe. Otherwise his
    // box stays empty and strikes can reach the hero.
    const bool shield = villager && villager->hp > 0 && !villager->safe;
    const eng::Rect villagerBox = shield ? villager->boundingBox() : eng::Rect();
    for (MBullet* record : enemyHits) {
        // The villager is tested first, and a strike that overlaps both him and the hero hurts
        // only him.
        if (shield && meets(record->rect, villagerBox)) {
            villager->underAttack(record);
        } else if (player && meets(record->rect, heroBox)) {
            player->underAttack(record);
            ++hits;
        }
    }
    // Strikes that missed are dropped as well, so each one is tested in a single check. The hits
    // on the hero are added up and shown by one call.
    enemyHits.clear();
    if (hits > 0) showBloodScreen(hits);
}

// ---- steering and strikes starting ---------------------------------------------------------------------

void MainGame::matchEnemyMoveToHouseMission() {
    // Turns the zombies to the middle of the defended house, with no regard to where the hero is.
    // Without such a house nothing changes.
    if (!houseMission) return;
    const float target = houseMission->boundingBox().getMidX();
    for (Enemy* zombie : zombies) {
        if (zombie->node) turnTowards(zombie->node, zombie->boundingBox().getMidX(), target);
    }
}

void MainGame::matchEnemyMoveToPlayer() {
    if (!player) return;
    // With the hero in a house or car, zombies turn to the villager if there is one; if not, they
    // keep their heading and attackers go back to walking. An invisible hero gives that second
    // result with or without a villager.
    const bool inside = player->house != nullptr || player->car != nullptr;
    const bool invisible = player->invisibleTimer > 0;
    eng::Rect target = player->boundingBox();
    if (villager && (inside || invisible)) target = villager->boundingBox();
    const bool ignoreHero = (!villager && inside) || invisible;
    for (Enemy* zombie : zombies) {
        if (!zombie->node) continue;
        if (ignoreHero) {
            if (zombie->isAttacking()) zombie->move();
        } else {
            turnTowards(zombie->node, zombie->boundingBox().getMidX(), target.getMidX());
        }
    }
}

void MainGame::matchCollisionEnemyWithPlayerOrMission() {
    if (!player) return;
    // For each zombie the targets are tried in a fixed order: the defended house, the villager,
    // then the hero. The continue after a match keeps one zombie from acting on two of them in the
    // same check.
    const eng::Rect houseBox = houseMission ? houseMission->boundingBox() : eng::Rect();
    const bool villagerTarget = villager && villager->hp > 0 && !villager->safe;
    const eng::Rect villagerBox = villagerTarget ? villager->boundingBox() : eng::Rect();
    const eng::Rect heroBox = player->boundingBox();
    const bool heroHidden = player->house || player->car || player->invisibleTimer > 0;
    for (Enemy* zombie : zombies) {
        if (!zombie->node) continue;
        // Both boxes are halved, so a zombie must overlap further before it enters the house or
        // strikes than its full boxes would suggest.
        const eng::Rect body = leftHalf(zombie->boundingBox());
        const eng::Rect strike = leftHalf(zombie->boundingBoxAttack());
        if (houseMission && meets(houseBox, body)) {
            // In the house: counted against its limit, gone from the street without a kill.
            houseMission->plusEnemy(1);
            // The node goes to the pool while the zombie still refers to it. Clearing the sprite
            // first would leave no node to hand back.
            Factory::getInstance()->addToStore(zombie->fileName(), zombie->node);
            zombie->setSprite(nullptr);
            continue;
        }
        if (villagerTarget && meets(strike, villagerBox)) {
            // A zombie in reach of the villager skips the hero tests below even when it cannot
            // start a strike now, so an attack in progress is not broken off because the hero is
            // far away.
            if (zombie->canAttack()) zombie->attack();
            continue;
        }
        if (heroHidden) {
            if (zombie->isAttacking()) zombie->move();
            continue;
        }
        const bool reaches = meets(strike, heroBox);
        // A strike starts only in reach, and one in progress is broken off once the hero has left
        // it. A zombie that can neither attack nor is attacking is left alone.
        if (zombie->canAttack()) {
            if (reaches) zombie->attack();
        } else if (zombie->isAttacking() && !reaches) {
            zombie->move();
        }
    }
}

// ---- bosses --------------------------------------------------------------------------------------------

void MainGame::matchBossMoveToPlayer() {
    if (!player) return;
    const bool inside = player->house || player->car;
    const float target = player->boundingBox().getMidX();
    for (Boss* boss : bosses) {
        // Sleeping bosses and those without a node are passed over. Unlike the zombies' steering,
        // this one does not look at the invisibility timer, so a boss still turns to an invisible
        // hero.
        if (!boss->active || !boss->node) continue;
        if (inside) {
            if (boss->isAttacking()) boss->walk();
        } else {
            turnTowards(boss->node, boss->boundingBox().getMidX(), target);
        }
    }
}

void MainGame::matchActiveBoss() {
    if (!player) return;
    const float heroMiddle = player->boundingBox().getMidX();
    const float reach = VisibleRect::getVisibleWidth();
    for (Boss* boss : bosses) {
        if (boss->active || !boss->node) continue;
        // A boss wakes when the middles are closer than one visible width: with a width of 960, a
        // distance of 950 wakes it and exactly 960 does not. Nothing in this method puts it back
        // to sleep.
        if (std::fabs(boss->boundingBox().getMidX() - heroMiddle) < reach) {
            boss->setActive(true);
            boss->walk();
        }
    }
}

void MainGame::matchBossChangeAttackState() {
    if (!player) return;
    const bool inside = player->house || player->car;
    const eng::Rect heroBox = player->boundingBox();
    for (Boss* boss : bosses) {
        if (!boss->active || !boss->node) continue;
        if (inside) {
            if (boss->isAttacking()) boss->walk();
        } else if (meets(boss->boundingBoxAttack(), heroBox)) {
            // The state is tested first so that an attack already running is not started again at
            // each check.
            if (!boss->isAttacking()) boss->attack();
        } else if (boss->isAttacking()) {
            boss->walk();
        }
    }
}

// ---- cars against zombies (check 2) --------------------------------------------------------------------

void MainGame::matchEnemyCollisionWithTransport() {
    for (Transport* car : cars) {
        const float v = car->speed;
        // A standing car does no harm, and the sign of the speed decides below which end of the
        // car is the front.
        if (v == 0) continue;
        const eng::Rect carBox = car->boundingBox();
        for (Enemy* zombie : zombies) {
            if (!zombie->node) continue;
            const eng::Rect box = zombie->boundingBox();
            if (!meets(box, carBox)) continue;
            if (v > 0) {
                // Only a zombie reaching past the car's front edge is hit. For a car spanning 100
                // to 300, one at 280 to 340 is struck, while one at 220 to 280 is already under
                // the car and is spared.
                if (box.getMaxX() <= carBox.getMaxX()) continue;
                zombie->reduceHp(std::fabs(v));
            } else {
                // Moving left, the front is the left edge, and the damage is three times the
                // speed: -40 costs 120 health, where 40 to the right costs 40.
                if (box.getMinX() >= carBox.getMinX()) continue;
                zombie->reduceHp(3 * std::fabs(v));
            }
            if (zombie->hp <= 0) {
                // The node plays its death clip and goes back to its pool by itself; the next frame
                // removes the zombie and counts the kill.
                zombie->node->setScaleX(v > 0 ? 1 : -1);
                // This must come after the turn, since the zombie no longer reaches its node
                // afterwards. The null node also keeps the remaining cars from hitting it again.
                zombie->setSprite(nullptr);
            }
        }
    }
}

// ---- conversation triggers (check 3) -------------------------------------------------------------------

NodeConversation* MainGame::ensureConversation() {
    if (conversation) return conversation;
    // The box is added beside the controller, so it cannot be made before the controller has a
    // parent. Callers have to accept null.
    if (!getParent()) return nullptr;
    NodeConversation* box = NodeConversation::create();
    if (!box) return nullptr;
    box->setVisible(false);
    getParent()->addChild(box, 4, "NodeConversation");
    // The battle's box: it holds the frame and reads the HUD's counters, as the one the scene builds.
    box->game = this;
    conversation = box;
    return conversation;
}

void MainGame::matchCollisionPlayerWithConversation() {
    if (!player || player->hp <= 0 || player->finished || player->house || player->car) return;
    if (!mapNode) return;
    const eng::Rect heroBox = player->boundingBox();
    for (eng::Node* trigger : conversationTriggers) {
        // The trigger's box is in the map's space and the hero's is in screen space. Only the
        // origin is converted; the size is used unchanged.
        eng::Rect box = trigger->getBoundingBox();
        box.origin = mapNode->convertToWorldSpace(box.origin);
        if (!meets(box, heroBox)) continue;
        auto* record = dynamic_cast<InfoConversation*>(trigger->getUserObject());
        NodeConversation* box2 = ensureConversation();
        // At most one trigger is handled per check, even if it carries no record. It stays in the
        // list, so a later check with the hero still on it passes the keys again.
        if (record && box2) box2->setInfoConversation(record->keys);
        return;
    }
}

// ---- far zombies (check 4) -----------------------------------------------------------------------------

void MainGame::matchRemoveEnemyOutOfScene() {
    if (!player || !level) return;
    const float heroMiddle = player->boundingBox().getMidX();
    const float limit = kFarFactor * level->offsetCreateEnemy;
    // Runs from the back because entries are erased on the way. A zombie exactly at the limit
    // stays.
    for (std::size_t i = zombies.size(); i-- > 0;) {
        Enemy* zombie = zombies.at(i);
        // A zombie that lost its node this frame (a kill) is counted by the next frame, not dropped here.
        if (!zombie->node) continue;
        if (std::fabs(zombie->boundingBox().getMidX() - heroMiddle) <= limit) continue;
        Factory::getInstance()->addToStore(zombie->fileName(), zombie->node);
        zombie->setSprite(nullptr);
        zombies.erase(i);
    }
}

// ---- spawning ------------------------------------------------------------------------------------------

void MainGame::addEnemy(InfoEnemy* record, float x, float speedOverride) {
    if (!record || !level || !mapNode) return;
    if (static_cast<int>(zombies.size()) >= level->maxZombieAtTime) return;
    Enemy* zombie = Enemy::create();
    zombie->type = record->type;
    takeFighterRecord(*zombie, *record);
    if (speedOverride > 0) {
        zombie->speed = speedOverride;
        zombie->canStrike = false;
    }
    eng::Node* node = Factory::getInstance()->getNode(zombie->fileName());
    if (!node) {
        zombie->release();
        return;
    }
    const bool upper = Kit::randomInt(1, 2) == 1;
    adoptChild(node, mapNode, upper ? kUpperLaneZ : kLowerLaneZ);
    node->setPosition(x, upper ? groundY + 15 : groundY - 25);
    // A pooled node may still face the way its last zombie did: start facing left, then turn to the hero.
    node->setScaleX(1);
    zombie->setSprite(node);
    if (player && player->boundingBox().getMidX() > zombie->boundingBox().getMidX()) node->setScaleX(-1);
    zombie->game = this;
    zombie->appear();
    zombies.pushBack(zombie);
    zombie->release();
}

// ---- cars ----------------------------------------------------------------------------------------------

bool MainGame::matchJumpInTransport(const eng::Vec2& point) {
    if (!player || player->hp <= 0) return false;
    // Leaving ignores the point: wherever the tap lands, a hero in a car gets out.
    if (player->car) {
        leaveCar();
        playEffect("sfx/house_jump_in.mp3");
        return true;
    }
    // A hero in a house is refused here, which leaves the tap to matchJumpInHouse.
    if (player->house) return false;
    for (Transport* car : cars) {
        const eng::Rect door = car->boundingBoxDoor();
        if (!holds(door, point)) continue;
        // A door out of the hero's reach takes nothing, so that a house under the same point is tried.
        if (!meets(player->boundingBox(), door)) return false;
        if (player->node) {
            // The hero is hidden and lined up with the car, so he is at its x rather than where he
            // stood when he reached for the door.
            player->node->setVisible(false);
            if (car->node) player->node->setPositionX(car->node->getPositionX());
        }
        // From here on the steering and strike rules take the hero as inside. The pointer holds no
        // reference; the cars list keeps the car alive.
        player->car = car;
        car->resetDelayTransform();
        player->idel(false);
        player->setNotAttack();
        playEffect("sfx/house_jump_in.mp3");
        if (eng::Node* panel = fuelPanelOf(car)) panel->setVisible(true);
        return true;
    }
    return false;
}

void MainGame::addCar(const std::string& name, float fuel, float x) {
    if (!mapNode) return;
    Transport* car = Transport::create();
    car->kind = name;
    car->fuel = fuel;
    // The car starts with a full tank: a fuel of 50 gives 50 of 50.
    car->maxFuel = fuel;
    eng::Node* node = Factory::getInstance()->getNode(car->fileName());
    if (!node) {
        car->release();
        return;
    }
    // Slightly below the lower zombie lane, which is at groundY - 25, in keeping with the car's
    // higher z-order.
    node->setPosition(x, groundY - 35);
    adoptChild(node, mapNode, kCarZ);
    car->setSprite(node);
    cars.pushBack(car);
    car->release();
    playEffect("sfx/house_item.mp3");
}

// ---- houses --------------------------------------------------------------------------------------------

bool MainGame::matchJumpInHouse(const eng::Vec2& point) {
    if (!player || player->hp <= 0 || player->finished) return false;
    // As with cars, the point does not matter when leaving. The house plays its clip before the
    // pointer to it is cleared.
    if (player->house) {
        player->house->runAnimationOut();
        if (player->node) player->node->setVisible(true);
        player->house = nullptr;
        return true;
    }
    if (player->car) return false;
    eng::Node* heroParent = player->node ? player->node->getParent() : nullptr;
    const eng::Rect heroBox = player->boundingBox();
    // The defended house can be entered only once the win arrow exists, and entering it starts the
    // win.
    if (houseMission && winArrow) {
        const eng::Rect box = houseMission->boundingBox();
        if (holds(box, point) && meets(box, heroBox) && heroParent) {
            // Boxes are in screen space, while the hero is moved within his parent, so the house's
            // middle is converted first.
            player->jumpInHouse(heroParent->convertToNodeSpace(eng::Vec2(box.getMidX(), box.getMidY())));
            showWinGame(0.5f);
        }
    }
    for (House* house : houses) {
        const eng::Rect box = house->boundingBox();
        if (!holds(box, point)) continue;
        // A tapped house out of reach still claims the tap, unlike a car door out of reach, which
        // returns false.
        if (!meets(heroBox, box) || !heroParent) return true;
        player->jumpInHouse(heroParent->convertToNodeSpace(eng::Vec2(box.getMidX(), box.getMidY())));
        player->house = house;
        house->stayTimer = 0.5f;
        player->idel(false);
        player->setNotAttack();
        if (NodeConversation* box2 = ensureConversation()) box2->setInfoConversation(house->conversationKeys);
        house->runAnimationActivated();
        playEffect("sfx/house_jump_in.mp3");
        if (house->goal && winArrow) showWinGame(0.5f);
        return true;
    }
    return false;
}

void MainGame::matchEatItem(House* house) {
    if (!house || house->item.empty()) return;
    // The first value is cut to a whole number, so 2.9 counts as 2, and a house without values
    // gives 0. The kinds below are tried in order and the first that matches ends the method.
    const int amount = house->values.empty() ? 0 : static_cast<int>(house->values.front());
    if (house->isItemCar()) {
        const eng::Rect box = house->boundingBox();
        // The amount serves as fuel here, and the car appears at the house's middle, converted
        // from screen to map space.
        const float x = mapNode ? mapNode->convertToNodeSpace(eng::Vec2(box.getMidX(), box.getMidY())).x : 0;
        addCar(house->item, static_cast<float>(amount), x);
        return;
    }
    if (house->isItemBullet()) {
        if (hud) hud->plusBullet(amount);
        playEffect("sfx/house_item.mp3");
        return;
    }
    if (house->isItemCoin()) {
        if (hud) hud->plusCoin(amount);
        playEffect("sfx/house_item.mp3");
        return;
    }
    if (house->isItemPeople()) {
        // The index is the number of people houses before this one in the list. If they stand at
        // positions 1, 4 and 6, the house at 4 gets index 1, so the order of the houses matters.
        int index = 0;
        for (House* other : houses) {
            if (other == house) break;
            if (other->isItemPeople()) ++index;
        }
        if (hud) hud->completeSavePeople(index);
        LayerAchievement::creditAchievement("save_people");
        playEffect("sfx/house_save_people.mp3");
        return;
    }
    if (DataBoots* boost = house->itemBoost()) {
        useBoost(boost);
        return;
    }
    if (DataWeaponDefault* weapon = house->itemWeapon()) {
        if (player) {
            player->addWeapon(weapon);
            // The icon follows the weapon the hero holds after the addition, which need not be the
            // one just found.
            if (control && player->weapon) control->setIconWeapon(player->weapon->key);
        }
        return;
    }
    // A kept item goes to the saved data, and the HUD shows the total read back from there. Other
    // items are added to the HUD's count alone.
    if (house->kept) {
        SaveLoadData::saveItem(house->item, amount);
        if (hud) hud->setOtherOption(house->item, SaveLoadData::loadItem(house->item, 0));
    } else if (hud) {
        hud->addOtherOption(house->item, amount);
    }
    playEffect("sfx/house_item.mp3");
}

// ---- boosts --------------------------------------------------------------------------------------------

bool MainGame::useBoost(DataBoots* record) {
    // The result says whether the boost took effect; an unknown key gives false.
    if (!record || !player) return false;
    const std::string& key = record->key;
    const float value = record->value;
    if (key == "boost_health") {
        player->plusHp(static_cast<float>(static_cast<int>(value)));
        return true;
    }
    if (key == "boost_car") {
        addCar("car", value, player->node ? player->node->getPositionX() : 0);
        return true;
    }
    if (key == "boost_fuel") {
        // Refused on foot. In a car both values are replaced, so 20 of 50 with a boost of 80
        // becomes 80 of 80.
        if (!player->car) return false;
        player->car->fuel = value;
        player->car->maxFuel = value;
        return true;
    }
    if (key == "boost_streng") {
        // The time is replaced, not added: a boost of 10 with 4 left gives 10, not 14. The
        // invisibility boost works the same way.
        player->strengthTimer = value;
        if (player->boostNode) player->boostNode->setVisible(true);
        return true;
    }
    if (key == "boost_invi") {
        player->invisibleTimer = value;
        if (player->bodyBone) player->bodyBone->setVisible(false);
        return true;
    }
    return false;
}

// ---- conversations -------------------------------------------------------------------------------------

void MainGame::matchShowConversation() {
    idleAllZombies();
    for (Boss* boss : bosses) {
        if (boss->node) boss->idle();
    }
}

void MainGame::matchHideConversation() {
    // Actors are set walking rather than returned to what they did before the talk; strikes start
    // again through the range checks.
    for (Enemy* zombie : zombies) {
        if (zombie->node) zombie->move();
    }
    for (Boss* boss : bosses) {
        if (boss->node) boss->walk();
    }
}
