// The battle controller: building the street, staging the level, bringing in the hero, the frame loop,
// and the camera with its street tiles.
#include "battle/MainGame.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "battle/ActorKit.h"
#include "battle/Boss.h"
#include "battle/ControlNode.h"
#include "battle/Enemy.h"
#include "battle/House.h"
#include "battle/HouseMission.h"
#include "battle/Hud.h"
#include "battle/LayerGameOver.h"
#include "battle/LayerPause.h"
#include "battle/LayerWinGame.h"
#include "battle/Level.h"
#include "battle/MBullet.h"
#include "battle/NodeConversation.h"
#include "battle/Player.h"
#include "battle/Transport.h"
#include "battle/Villager.h"
#include "battle/Weapon.h"
#include "core/DataWeaponDefault.h"
#include "core/Factory.h"
#include "core/Kit.h"
#include "core/MyData.h"
#include "core/SaveLoadData.h"
#include "core/VisibleRect.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/designer/Timeline.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Creation.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Widget.h"
#include "screens/LayerMissionInfo.h"
#include "services/AnalyticsManager.h"

// Stages a battle from a level's records and then advances it frame by frame. init lays the street
// tiles and sets groundY, the height at which newGame and addPlayer stand their nodes, so it must
// run first; newGame must come before addPlayer, which does nothing without a level. Street,
// actors and triggers are children of mapNode, so scrollMap moves them together by changing its x,
// while updateBg reuses two street and two wall tiles to follow the hero. The lists of zombies,
// bosses, cars and hits are the state the frame's steps share.
int countUpdateType = 0;

namespace {

const int kZombiePreloads = 10;
// Highest zombie type counted per type; the tally has one more entry than this, for types 0 to 49.
const int kMaxZombieTypes = 49;

// Takes a pooled node and places it; none (logged) when the file does not build.
eng::Node* pooledNode(const std::string& file) {
    // Null is an expected result: the staging methods then release their half-built object and go
    // on without it.
    eng::Node* node = Factory::getInstance()->getNode(file);
    if (!node) eng::log("MainGame: %s does not build; skipped", file.c_str());
    return node;
}

// Works in two replacements, [s1, s2] to [s2, s2] to [s2, s1]. After the first the list no longer
// holds s1, so the extra reference keeps it alive until the second puts it back.
void swapEntries(eng::Vector<eng::Sprite*>& tiles, std::size_t a, std::size_t b) {
    eng::Sprite* first = tiles.at(a);
    first->retain();
    tiles.replace(a, tiles.at(b));
    tiles.replace(b, first);
    first->release();
}

// Without a parent there is nothing to convert through, so the node's own x is taken as the world
// x.
float worldX(eng::Node* node) {
    eng::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()).x : node->getPositionX();
}

}  // namespace

MainGame* MainGame::create() {
    return eng::finishCreation(new (std::nothrow) MainGame(), [](MainGame* game) { return game->init(); });
}

MainGame::~MainGame() {
    // The listener's callback captures this controller, so it is taken off the dispatcher before
    // the controller goes; the director may already be gone, hence the null test.
    if (tutListener) {
        if (eng::Director* director = eng::Director::peekInstance()) {
            director->getEventDispatcher()->removeEventListener(tutListener.get());
        }
    }
    // The scratch lists hold references only during the passes of updateEnemies and updateBosses,
    // which clear them at the end; entries found here come from a pass that did not finish.
    for (Enemy* zombie : zombieScratch) zombie->release();
    for (Boss* boss : bossScratch) boss->release();
    if (level) {
        // The level may have other holders and outlive this release, so its pointers back to the
        // controller and the hero are cleared first.
        level->game = nullptr;
        level->player = nullptr;
        level->release();
    }
    if (player) player->release();
    if (villager) villager->release();
    if (houseMission) houseMission->release();
}

bool MainGame::init() {
    if (!Node::init()) return false;
    tutorialHouse = nullptr;
    Factory::getInstance()->init();

    float w = VisibleRect::getVisibleWidth();
    float h = VisibleRect::getVisibleHeight();
    mapNode = eng::Node::create();
    mapNode->setAnchorPoint(eng::Vec2(0, 0));
    mapNode->setPosition(VisibleRect::leftBottom());
    // A provisional width of ten screens; newGame replaces it with the street length of the level.
    mapNode->setContentSize(eng::Size(10 * w, h));
    addChild(mapNode, 1);

    float ratio = Kit::getRatio();
    // Both scales need an exact match with the value getRatio returns; any other ratio leaves the
    // map at full scale and the controller's y unchanged.
    if (ratio == 1.333f) {
        mapNode->setScale(0.9f);
        setPositionY(getPositionY() + 10);
    } else if (ratio == 1.5f) {
        mapNode->setScale(0.95f);
        setPositionY(getPositionY() + 10);
    }

    placeStreetTiles();

    bloodOverlay = eng::Sprite::createWithSpriteFrameName("eff_blood.png");
    // An empty sprite stands in for a missing frame, so the fade in update needs no null test. Its
    // size is zero, which is why the scaling below is guarded against dividing by it.
    if (!bloodOverlay) bloodOverlay = eng::Sprite::create();
    addChild(bloodOverlay, 100);
    bloodOverlay->setPosition(VisibleRect::center());
    eng::Size own = bloodOverlay->getContentSize();
    if (own.width > 0 && own.height > 0) bloodOverlay->setScale(w / own.width, h / own.height);
    bloodOverlay->setOpacity(0);

    started = false;
    player = nullptr;
    ended = false;

    eng::EventListenerCustom* listener = eng::EventListenerCustom::create(
        "tut_jump_in_house", [this](eng::EventCustom* event) { tutJumpInHouseEvent(event); });
    if (listener) {
        // Kept so that the destructor can remove this listener.
        tutListener = listener;
        eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                   this);
    }
    return true;
}

// The order of the pushes matters: updateBg takes entries 0 and 1 as the left and right street
// tiles and 2 and 3 as the walls that go with them.
void MainGame::placeStreetTiles() {
    auto tile = [](const char* file) {
        eng::Sprite* sprite = eng::Sprite::create(file);
        if (!sprite) {
            eng::log("MainGame: %s is missing", file);
            // A missing image still yields a tile, so the list gets its four entries whatever
            // loads.
            sprite = eng::Sprite::create();
        }
        sprite->setAnchorPoint(eng::Vec2(0, 0));
        return sprite;
    };
    eng::Sprite* street1 = tile("street.png");
    street1->setPosition(0, 0);
    mapNode->addChild(street1, 0);
    backgroundTiles.pushBack(street1);
    // The walking line lies 20 above the middle of the street image: a tile 640 high gives 340,
    // and the walls below then start at 395.
    groundY = street1->getBoundingBox().getMidY() + 20;
    float width = street1->getContentSize().width;
    eng::Sprite* street2 = tile("street.png");
    street2->setPosition(width, 0);
    mapNode->addChild(street2, 0);
    backgroundTiles.pushBack(street2);
    groundY = street2->getBoundingBox().getMidY() + 20;
    for (int i = 0; i < 2; ++i) {
        eng::Sprite* wall = tile("wall_bg.png");
        // Walls are spaced by the street tile's width, not their own, so that wall i starts at the
        // same x as street tile i.
        wall->setPosition(i * width, groundY + 55);
        mapNode->addChild(wall, -2);
        backgroundTiles.pushBack(wall);
    }
}

// ---- staging ----

void MainGame::newGame(ControlNode* newControl, Level* newLevel, Hud* newHud) {
    control = newControl;
    level = newLevel;
    hud = newHud;
    if (level) level->game = this;
    // The HUD gets its level before addHouse runs, because addHouse may ask it to drop a people
    // icon.
    if (hud) hud->setMission(level);
    if (level) mapNode->setContentSize(eng::Size(level->streetLength(), VisibleRect::getVisibleHeight()));
    // These stay null when the level has no matching record, and updateEnemies chooses the
    // zombies' target by whether houseMission is set.
    winArrow = nullptr;
    conversation = nullptr;
    villager = nullptr;
    houseMission = nullptr;
    countUpdateType = 0;
    if (level) {
        preLoad();
        addHouse();
        addVillager();
        addHouseMission();
        addBosses();
        addConversations();
    }
    if (hud) hud->loadData();
    if (level) {
        if (eng::Node* bg = pooledNode(level->bgName)) {
            background = bg;
            // The backdrop starts at the foot of the walls but is a child of the controller, not
            // of mapNode, so scrollMap can move it at its own slower rate.
            background->setPosition(0, groundY + 55);
            adoptChild(background, this, 0);
        }
    }
    scrollSpeed = 100;
    turnFlag = true;
    if (level) level->player = player;
    // Frames may start before the hero exists: isHeld is true while player is null, so update does
    // nothing until addPlayer succeeds.
    scheduleUpdate();
}

void MainGame::preLoad() {
    Factory* factory = Factory::getInstance();
    for (InfoEnemy* record : level->enemyTypes) {
        // The type number selects the file: type 7 gives "cos/enemy7.csb".
        std::string file = "cos/enemy" + std::to_string(record->type) + ".csb";
        for (int i = 0; i < kZombiePreloads; ++i) {
            eng::Node* node = factory->getNode(file);
            // A file that fails once is not tried again for the rest of this type's rounds.
            if (!node) break;
            factory->addToStore(file, node);
        }
    }
}

void MainGame::addHouse() {
    // People houses on the street so far: the HUD's people icons follow them one to one.
    int peopleKept = 0;
    for (InfoHouse* record : level->houses) {
        House* house = House::create();
        house->houseKind = record->houseKind;
        house->item = record->item;
        house->values = record->values;
        house->kept = record->kept;
        house->conversationKeys = record->conversationKeys;
        house->goal = record->goal;
        house->game = this;
        eng::Node* node = pooledNode(house->fileName());
        if (!node) {
            // A person nobody can reach: without his icon the next people house completes its own icon.
            if (record->item == "people" && hud) hud->dropPeople(peopleKept);
            house->release();
            continue;
        }
        // Counts placed people houses only. If the second of three does not build, dropPeople(1)
        // is called for it, and the third then takes position 1.
        if (record->item == "people") ++peopleKept;
        node->setPosition(record->x, groundY);
        // Remembered for the hand hint, which does nothing without it; if several houses match,
        // the last one is kept.
        if (level->levelId == 1 && record->houseKind == 3) tutorialHouse = node;
        adoptChild(node, mapNode, -1);
        house->setSprite(node);
        houses.pushBack(house);
        house->release();
    }
}

void MainGame::addVillager() {
    InfoVillager* record = level->villagerInfo.get();
    if (!record) return;
    Villager* created = Villager::create();
    // Starts at full health, with the maximum taken from the same record value.
    created->hp = created->maxHp = static_cast<float>(record->hp);
    created->speed = record->speed;
    created->durations = record->durations;
    eng::Node* node = pooledNode(created->fileName());
    if (!node) {
        created->release();
        return;
    }
    // Assigned only once the node exists, so a failed build leaves the field null. The first
    // reference is kept here and released by the destructor.
    villager = created;
    node->setPosition(record->x, groundY);
    adoptChild(node, mapNode, 4);
    villager->setSprite(node);
    villager->idel();
}

void MainGame::addHouseMission() {
    InfoHouseMission* record = level->houseMissionInfo.get();
    if (!record) return;
    HouseMission* created = HouseMission::create();
    created->allowed = record->allowed;
    eng::Node* node = pooledNode(created->fileName());
    if (!node) {
        created->release();
        return;
    }
    // From here on updateEnemies sends the zombies towards this house instead of the hero.
    houseMission = created;
    node->setPosition(record->x, groundY);
    adoptChild(node, mapNode, -1);
    houseMission->setSprite(node);
}

void MainGame::addBosses() {
    for (InfoBoss* record : level->bossInfos) {
        Boss* boss = Boss::create();
        boss->type = record->bossType;
        takeFighterRecord(*boss, *record);
        boss->skillCooldown = record->skillCooldown;
        boss->skillValue = record->skillValue;
        boss->skillTimer = 0;
        boss->game = this;
        boss->level = level;
        // A boss whose active flag is false is passed over by updateBosses, so it stands in its
        // idle pose until it is activated.
        boss->setActive(false);
        eng::Node* node = pooledNode(boss->fileName());
        if (!node) {
            boss->release();
            continue;
        }
        node->setPosition(record->x, groundY);
        adoptChild(node, mapNode, 8);
        boss->setSprite(node);
        boss->idle();
        bosses.pushBack(boss);
        boss->release();
    }
}

void MainGame::addConversations() {
    for (InfoConversation* record : level->conversationInfos) {
        // A trigger is a bare node without a picture: a box 20 wide and 200 high standing on the
        // ground line, with its conversation record attached as user object.
        eng::Node* trigger = eng::Node::create();
        trigger->setAnchorPoint(eng::Vec2(0, 0));
        trigger->setPosition(record->x, groundY);
        trigger->setContentSize(eng::Size(20, 200));
        trigger->setUserObject(record);
        mapNode->addChild(trigger, 0);
        conversationTriggers.pushBack(trigger);
    }
}

void MainGame::addPlayer() {
    // A hero who is already there is kept, so a repeated call changes nothing.
    if (player || !level) return;
    Player* hero = Player::create();
    hero->setupPlayer();
    eng::Node* node = pooledNode(Player::fileName());
    if (!node) {
        // player is still null here, so the battle stays held.
        hero->release();
        return;
    }
    player = hero;
    level->player = player;
    adoptChild(node, mapNode, 5);
    player->setSprite(node, false);
    player->game = this;
    player->setWeaponGun();

    float w = VisibleRect::getVisibleWidth();
    // A negative start means walking in: started stays false and update runs the intro. Otherwise
    // the hero stands ready and the controls are enabled at once.
    if (level->playerStartX < 0) {
        node->setPosition(-200, groundY);
        player->idel(false);
        player->moveRight();
    } else {
        node->setPosition(level->playerStartX, groundY);
        player->idel(false);
        // A negative x scale means facing right, a positive one facing left; scrollMap and
        // updateBg read the direction from this sign.
        node->setScaleX(-1);
        started = true;
        if (control) control->setEnabled(true);
        // Puts the hero a third of the way across: with a visible width of 960 and a start at 500,
        // the map moves to 320 - 500 = -180.
        mapNode->setPositionX(w / 3 - node->getPositionX());
    }
    if (control) control->setPlayer(player);

    node->setScaleX(1);
    // Forced passes run the camera first for a hero facing left, then for one facing right. He
    // must end up facing right, since the tile loop below moves tiles according to his direction.
    for (int i = 0; i < 10; ++i) scrollMap(true);
    node->setScaleX(-1);
    scrollMap(true);

    // Stays 0 when there is no weapon or no record for its key; it is the default handed to the
    // loading of the saved bullet count.
    int bulletDefault = 0;
    std::string key;
    if (player->weapon) {
        key = player->weapon->key;
        if (DataWeaponDefault* record = MyData::getInstance()->getDataWeaponDefault(key)) {
            bulletDefault = static_cast<int>(record->number_bullet);
        }
    }
    if (hud) hud->setNumberBullet(SaveLoadData::loadNumberBullet(bulletDefault));
    if (control) control->setIconWeapon(key);

    // Bounded: a street of zero-width tiles would never finish.
    float tileWidth = backgroundTiles.at(0)->getContentSize().width;
    if (tileWidth > 0) {
        // A street of 5000 with tiles of 1000 allows at most 7 moves; the loop ends sooner, as
        // soon as updateBg finds no tile to move.
        int cap = static_cast<int>(level->streetLength() / tileWidth) + 2;
        for (int i = 0; i < cap && updateBg(); ++i) {
        }
    }
}

// ---- the frame ----

bool MainGame::isHeld() const {
    if (!player || player->hp <= 0) return true;
    return overlayHolds(getParent());
}

bool MainGame::overlayHolds(eng::Node* battleParent) {
    if (LayerPause::have() || LayerGameOver::have() || LayerWinGame::have()) return true;
    return LayerMissionInfo::have(battleParent);
}

void MainGame::stepHouseOrCar() {
    // The house comes first: while the hero is in one, the car's fuel bar is not refreshed here.
    if (player->house) {
        player->house->update();
    } else if (player->car) {
        Transport* car = player->car;
        // Fuel 30 in a tank of 40 shows 75 percent; an empty tank size is skipped to avoid
        // dividing by zero.
        if (car->garBar && car->fullTank > 0) car->garBar->setPercent(car->fuel / car->fullTank * 100.0f);
    }
}

void MainGame::update(float dt) {
    if (isHeld()) {
        if (player && LayerWinGame::have()) {
            player->update();
            stepHouseOrCar();
        }
        return;
    }
    scrollMap(false);
    if (conversation) {
        // Called before the visibility test, so the test sees the box as this call leaves it.
        conversation->visiableNode();
        if (conversation->isVisible()) return;
    }
    if (!started) {
        if (player->node->getPositionX() < VisibleRect::getVisibleWidth() / 3) {
            player->update();
            return;
        }
        started = true;
        int held = control ? control->getHeldDirection() : 0;
        // 3 is right, 2 is left and 1 is standing; 0, also used when there are no controls,
        // matches no branch and leaves the hero as he was walking in.
        if (held == 3) {
            player->moveRight();
        } else if (held == 2) {
            player->moveLeft();
        } else if (held == 1) {
            player->idel(false);
        }
        if (control) control->setEnabled(true);
        player->update();
        return;
    }

    if (hud) hud->update(dt);
    player->update();
    stepHouseOrCar();
    updateEnemies();
    for (Transport* car : cars) car->update();
    if (villager) villager->update();
    updateBosses();
    matchCollisionBulletWithEnemy();
    // Lives are counted down after the hit test, so a record added earlier in this frame is tested
    // before it loses its first 1/60 s.
    for (MBullet* hit : playerHits) hit->update();
    switch (countUpdateType) {
        case 1:
            matchCollisionBulletWithPlayerOrMission();
            break;
        case 2:
            matchEnemyCollisionWithTransport();
            break;
        case 3:
            matchCollisionPlayerWithConversation();
            break;
        case 4:
            matchRemoveEnemyOutOfScene();
            break;
        default:
            break;
    }
    // Runs 0 to 5 and wraps. Values 0 and 5 have no case, so each of the four checks comes once in
    // six played frames; frames that return earlier do not advance it.
    countUpdateType = countUpdateType >= 5 ? 0 : countUpdateType + 1;
    updateArrowComplete();
    matchEndGame();
    if (level) level->update();

    bloodHold -= dt;
    // This return skips the fade while the flash is held, so work needed in every frame belongs
    // above it.
    if (bloodHold > 0) return;
    uint8_t opacity = bloodOverlay->getOpacity();
    // Fades by 5 a frame, so 255 takes 51 frames to vanish. Values of 5 or less go straight to 0,
    // because the unsigned byte would otherwise wrap round.
    if (opacity != 0) bloodOverlay->setOpacity(opacity > 5 ? static_cast<uint8_t>(opacity - 5) : 0);
}

void MainGame::updateEnemies() {
    // Once the battle has ended the zombies are neither moved nor counted.
    if (ended) return;
    if (houseMission) {
        matchEnemyMoveToHouseMission();
    } else {
        matchEnemyMoveToPlayer();
    }
    matchCollisionEnemyWithPlayerOrMission();

    // A copy kept in a reused buffer: the pass may take zombies out of the list.
    zombieScratch.assign(zombies.begin(), zombies.end());
    // Each zombie is held for the whole pass, so one taken off the list stays valid until the
    // release loop.
    for (Enemy* zombie : zombieScratch) zombie->retain();
    int kills = 0;
    int coinSum = 0;
    killTypeScratch.assign(kMaxZombieTypes + 1, 0);
    for (Enemy* zombie : zombieScratch) {
        // A missing node marks a zombie as finished. One that loses its node inside its own update
        // is therefore taken off the list in a later frame.
        if (zombie->node) {
            zombie->update();
            continue;
        }
        zombies.eraseObject(zombie);
        // A zombie removed with health left counts as no kill and brings no coins.
        if (zombie->hp <= 0) {
            if (zombie->hpBone) zombie->hpBone->setVisible(false);
            ++kills;
            coinSum += zombie->coins;
            // The range test protects the tally's index; a type outside 0 to 49 still adds to the
            // kills and coins above.
            if (zombie->type >= 0 && zombie->type <= kMaxZombieTypes) ++killTypeScratch[zombie->type];
        }
    }
    for (Enemy* zombie : zombieScratch) zombie->release();
    zombieScratch.clear();
    if (!hud) return;
    hud->plusEnemy(kills);
    for (int type = 0; type <= kMaxZombieTypes; ++type) hud->plusEnemyType(type, killTypeScratch[type]);
    hud->plusCoin(coinSum);
}

void MainGame::updateBosses() {
    if (bosses.empty()) return;
    matchBossMoveToPlayer();
    matchActiveBoss();
    matchBossChangeAttackState();
    bossScratch.assign(bosses.begin(), bosses.end());
    for (Boss* boss : bossScratch) boss->retain();
    for (Boss* boss : bossScratch) {
        // An inactive boss stays in the list, whether or not it has a node.
        if (!boss->active) continue;
        if (boss->node) {
            boss->update();
            continue;
        }
        bosses.eraseObject(boss);
        // Coins are paid only for a boss whose health is used up, and once, since it has just left
        // the list.
        if (boss->hp <= 0 && hud) hud->plusCoin(boss->coins);
    }
    for (Boss* boss : bossScratch) boss->release();
    bossScratch.clear();
}

void MainGame::updatePlayer() {
    if (!player) return;
    player->update();
    stepHouseOrCar();
}

void MainGame::updateTransports() {
    for (Transport* car : cars) car->update();
}

void MainGame::updateMission() {
    if (villager) villager->update();
}

void MainGame::tutJumpInHouseEvent(eng::EventCustom*) {
    if (!tutorialHouse || !level || level->levelId != 1) return;
    eng::Node* hand = eng::DesignerLoader::createNode("cos/node_hand.csb");
    if (!hand) return;
    // The animation is optional: without a timeline the hand is still shown, but does not move.
    if (eng::Timeline* timeline = eng::DesignerLoader::createTimeline("cos/node_hand.csb")) {
        hand->runAction(timeline);
        timeline->play("animation", true);
    }
    if (eng::Node* panel = hand->getChildByName("panel")) {
        panel->setContentSize(eng::Size(300, 300));
        eng::EventListenerTouchOneByOne* touch = eng::EventListenerTouchOneByOne::create();
        touch->setSwallowTouches(true);
        touch->onTouchBegan = [this](eng::Touch* t, eng::Event* event) { return removeHandHint(t, event); };
        // Registered on the panel, which makes the panel the event's current target;
        // removeHandHint relies on that.
        eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch,
                                                                                                   panel);
    }
    hand->setPosition(tutorialHouse->getPositionX(), groundY + 200);
    // Added to the map rather than the screen, so the hand stays above the house while the street
    // scrolls.
    mapNode->addChild(hand, 20, "node_hand");
    AnalyticsManager::shared()->logEvent("TUT_JUMP_HOUSE");
}

bool MainGame::removeHandHint(eng::Touch* touch, eng::Event* event) {
    eng::Node* panel = event ? event->getCurrentTarget() : nullptr;
    if (!touch || !panel || !panel->getParent()) return false;
    eng::Vec2 local = panel->convertTouchToNodeSpace(touch);
    eng::Size size = panel->getContentSize();
    // The edges count as inside: on the panel of 300 by 300, x = 300 is a hit and 301 is not.
    if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) return false;
    // The panel's parent is the hand itself, so removing it takes the panel along; the panel is
    // not used after this.
    panel->getParent()->removeFromParent();
    return true;
}

// ---- camera and street tiles ----

void MainGame::scrollMap(bool force) {
    // The camera stands still while the hero is in a house.
    if (!player || !player->node || player->house) return;
    eng::Node* hero = player->node;
    float w = VisibleRect::getVisibleWidth();
    float L = VisibleRect::left().x;
    float R = VisibleRect::right().x;
    float hx = worldX(hero);
    // Taken before the map moves and includes the map's scale, so the limits below compare sizes
    // as shown on screen.
    eng::Rect box = mapNode->getBoundingBox();
    float facing = hero->getScaleX();

    // First step after a turn: 23 when the map's right end is less than 1.5 screens from the left
    // edge, -23 when under half a screen has been scrolled, else the fast value. The bounds below
    // then apply: facing right, 55 becomes 51, 23 becomes 19 and -23 becomes 15.
    auto firstSpeed = [&](float fast) {
        if (box.getMaxX() < L + 1.5f * w) return 23.0f;
        if (L + 0.5f * w > -mapNode->getPositionX()) return -23.0f;
        return fast;
    };
    // A forced call whose hero has not passed his line uses this stored step unchanged.
    float speed = scrollSpeed;
    if (facing < 0) {
        // Facing right, the hero is held a third of the way across, which leaves two thirds of the
        // screen ahead of him; short of that line the camera waits for him to catch up.
        if (hx > L + w / 3) {
            if (turnFlag) {
                speed = firstSpeed(55);
                turnFlag = false;
            }
            // The step shrinks by 4 a frame, 55, 51, 47 and so on, but not below 15.
            speed = std::max(speed - 4, 15.0f);
            float d = hx - (L + w / 3);
            // Prevents overshooting: with the line at 320 and the hero at 330, the map moves 10
            // rather than 15.
            if (d < speed) speed = d;
            scrollSpeed = speed;
        } else if (!force) {
            return;
        }
    } else if (facing > 0) {
        // The mirror case: facing left, his line is at two thirds and steps are negative, so min
        // and the reversed comparison do the same limiting.
        if (hx < L + 2 * w / 3) {
            if (turnFlag) {
                speed = firstSpeed(-55);
                turnFlag = false;
            }
            speed = std::min(speed + 4, -15.0f);
            float d = hx - (L + 2 * w / 3);
            if (d > speed) speed = d;
            scrollSpeed = speed;
        } else if (!force) {
            return;
        }
    } else if (!force) {
        return;
    }

    mapNode->setPositionX(mapNode->getPositionX() - speed);
    bool clamped = false;
    // True when the map's right end would come inside the screen. With a width of 3000 and a right
    // edge at 960, the map's x stops at -2040.
    if (R - mapNode->getPositionX() > box.size.width && speed > 0) {
        mapNode->setPositionX(R - box.size.width);
        clamped = true;
    } else if (mapNode->getPositionX() > L && speed < 0) {
        mapNode->setPositionX(L);
        // The tiles are still updated at the left end, but the return leaves the backdrop where it
        // is.
        updateBg();
        return;
    }
    updateBg();
    // The backdrop moves a fifth as far as the street, 3 for a step of 15, which makes it look
    // distant. It rests on a clamped step, when the map did not move the full distance.
    if (!clamped && background) background->setPositionX(background->getPositionX() - speed / 5);
}

bool MainGame::updateBg() {
    // The code below reads entries 0 to 3, so fewer than four tiles means nothing to move.
    if (!player || !player->node || backgroundTiles.size() < 4) return false;
    eng::Sprite* s1 = backgroundTiles.at(0);
    eng::Sprite* s2 = backgroundTiles.at(1);
    float facing = player->node->getScaleX();
    if (facing < 0) {
        float right = mapNode->convertToWorldSpace(eng::Vec2(s1->getBoundingBox().getMaxX(), 0)).x;
        // The left tile may move only when its right edge is at or beyond world x 0; before that
        // it could still be seen.
        if (right > 0) return false;
        float x = s2->getBoundingBox().getMaxX();
        // With tiles of 1000 at 0 and 1000, the left one goes to 2000, directly after the other,
        // and its wall takes the same x.
        s1->setPositionX(x);
        backgroundTiles.at(2)->setPositionX(x);
    } else if (facing > 0) {
        float left = mapNode->convertToWorldSpace(eng::Vec2(s2->getBoundingBox().getMinX(), 0)).x;
        if (left < VisibleRect::right().x) return false;
        // Facing left, the right tile goes directly before the left one: with the left at 1000 and
        // a width of 1000 it lands at 0.
        float x = s1->getBoundingBox().getMinX() - s2->getBoundingBox().size.width;
        s2->setPositionX(x);
        backgroundTiles.at(3)->setPositionX(x);
    } else {
        return false;
    }
    // Restores the rule that entry 0 is the left street tile and entry 1 the right; the walls are
    // swapped as well so that each pair stays matched for the next move.
    swapEntries(backgroundTiles, 0, 1);
    swapEntries(backgroundTiles, 2, 3);
    return true;
}
