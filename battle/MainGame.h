// The battle controller: stages one level on the street, drives the whole battle from one per-frame update,
// and holds the battle's rules (combat, spawning, pick-ups, boosts, end of battle, effects, camera).
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefContainers.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace eng {
class Event;
class EventCustom;
class EventListenerCustom;
class Sprite;
class Timeline;
class Touch;
}  // namespace eng

class Boss;
class ControlNode;
class DataBoots;
class Enemy;
class House;
class HouseMission;
class Hud;
class InfoEnemy;
class Level;
class MBullet;
class NodeConversation;
class Player;
class Transport;
class Villager;

// The staggered checks' frame counter 0 ... 5 (one check per played frame). Reset by MainGame::newGame.
extern int countUpdateType;

// Ownership: the controller owns `level` (the reference its creator handed over), `player`, `villager` and
// `houseMission` (the references their `create` handed out), and one reference per member of every list.
// An object added to a list is retained by the list; its creator then releases its own first reference.
// Everything is released when the controller is destroyed.
//
// One frame (`update`), in this order: the halt test (no hero, a dead hero, a pause, game-over or win
// overlay in the running scene, or the briefing as a sibling: return; with the win overlay only the hero
// and his house or car step); the camera (`scrollMap(false)`); the conversation box (a visible box ends
// the frame); the intro walk until the hero's x reaches a third of the visible width (the frame in which
// it does sets `started`, applies the held direction and enables the controls); then play: HUD clocks, the
// hero and his house or car, zombies, cars, villager, bosses, the hero's hits, hit-record lives, one
// staggered check of six, the arrow and the end test, the spawner and the blood overlay.
class MainGame : public eng::Node {
public:
    static MainGame* create();
    ~MainGame() override;
    bool init() override;
    void update(float dt) override;

    // ---- staging and frame (battle controller) ----
    // Stores the parts, stages the level (pools warmed, houses, villager, house to defend, bosses,
    // conversation triggers, background) and starts the per-frame update. Takes over the caller's
    // reference to the level.
    void newGame(ControlNode* control, Level* level, Hud* hud);
    // Creates and places the hero (walking in from x = -200, or standing at the map's start a third of the
    // way into the screen facing right), settles the camera and the street tiles.
    void addPlayer();
    void preLoad();
    void addHouse();
    void addVillager();
    void addHouseMission();
    void addBosses();
    void addConversations();
    void updateEnemies();
    void updateBosses();
    // The same work as the frame's steps; nothing in the game calls them.
    void updatePlayer();
    void updateTransports();
    void updateMission();
    // The hand hint over the tutorial house (custom event "tut_jump_in_house").
    void tutJumpInHouseEvent(eng::EventCustom* event);
    // The touch handler of the hint's "panel": a touch that begins on the panel removes the whole hint from
    // its parent (and is claimed); any other touch is left alone.
    bool removeHandHint(eng::Touch* touch, eng::Event* event);
    // True when the frame's halt test fails (the frame does nothing but the win screen's walk-off).
    bool isHeld() const;
    // Whether an overlay holds the battle: a pause, game-over or win overlay in the running scene, or a
    // briefing beside the battle under the battle's parent (none: only the running scene is looked at).
    static bool overlayHolds(eng::Node* battleParent);

    // ---- camera and street tiles ----
    void scrollMap(bool force);
    // Moves one street tile and one wall tile from behind the hero to ahead of him; true when it did.
    bool updateBg();

    // ---- combat, spawning, pick-ups (MainGameCombat.cpp) ----
    void matchCollisionBulletWithEnemy();
    void matchCollisionBulletWithPlayerOrMission();
    void matchEnemyCollisionWithTransport();
    void matchCollisionPlayerWithConversation();
    void matchRemoveEnemyOutOfScene();
    void matchEnemyMoveToHouseMission();
    void matchEnemyMoveToPlayer();
    void matchCollisionEnemyWithPlayerOrMission();
    void matchBossMoveToPlayer();
    void matchActiveBoss();
    void matchBossChangeAttackState();
    void addEnemy(InfoEnemy* record, float x, float speedOverride);
    // point in screen space.
    bool matchJumpInTransport(const eng::Vec2& point);
    bool matchJumpInHouse(const eng::Vec2& point);
    void matchEatItem(House* house);
    bool useBoost(DataBoots* record);
    void addCar(const std::string& name, float fuel, float x);
    void matchShowConversation();
    void matchHideConversation();
    // Creates the conversation box (child "NodeConversation" of the controller's parent at z-order 4,
    // hidden) when there is none yet; returns it.
    NodeConversation* ensureConversation();

    // ---- end of battle (MainGameEnd.cpp) ----
    void updateArrowComplete();
    void matchEndGame();
    void showWinGame(float delay);
    void openGameOverScreen();
    void openWinScreen();

    // ---- effects (MainGameEffects.cpp) ----
    // The red flash and, one time in three, a screen blood point for n hits on the hero.
    void showBloodScreen(int hits);
    void addBulletParticle(const std::string& file, const eng::Vec2& point, int zOrder, int kind,
                           float facing);
    void addParticleBombToMap(const std::string& file, const eng::Vec2& point);
    void addBloodParticle(const std::string& file, const eng::Vec2& point, int zOrder);
    void recycleBloodPoint(eng::Node* node);
    void returnToPool(const std::string& file, eng::Node* node);
    void showBloodSplat(eng::Timeline* timeline);

    // ---- the battle: the street node and background, the level, HUD, controls and conversation, the hero
    // and the other actors, the strike records of both sides, scrolling, the start and end flags and the
    // blood overlay ----
    eng::Node* tutorialHouse = nullptr;  // a child of mapNode
    bool ended = false;
    NodeConversation* conversation = nullptr;  // a sibling, owned by the battle layer
    eng::Node* mapNode = nullptr;              // child of the controller
    eng::Node* winArrow = nullptr;             // child of the controller
    Level* level = nullptr;                    // owned
    Hud* hud = nullptr;                        // a sibling
    Player* player = nullptr;                  // owned
    ControlNode* control = nullptr;            // a sibling
    float groundY = 0;
    bool started = false;
    float scrollSpeed = 100;
    bool turnFlag = true;
    eng::Vector<Boss*> bosses;
    eng::Vector<House*> houses;
    eng::Vector<Enemy*> zombies;
    eng::Vector<MBullet*> playerHits;
    eng::Vector<MBullet*> enemyHits;
    eng::Vector<Transport*> cars;
    eng::Vector<eng::Sprite*> backgroundTiles;  // street 1, street 2, wall 1, wall 2
    eng::Vector<eng::Node*> conversationTriggers;
    Villager* villager = nullptr;          // owned
    HouseMission* houseMission = nullptr;  // owned
    eng::Node* background = nullptr;       // child of the controller
    eng::Sprite* bloodOverlay = nullptr;   // child of the controller
    float bloodHold = 0;

    // ---- combat, end and effect helpers (MainGameCombat.cpp, MainGameEnd.cpp, MainGameEffects.cpp) ----
    // Every zombie that still has its node idles.
    void idleAllZombies();
    // The hero leaves his car as by the controls: the car coasts to a stop and plays its jump-out clip, its
    // fuel panel is hidden and the hero shown.
    void leaveCar();
    // The lose test and the goals of the end-of-battle test.
    bool isLost() const;
    bool goalsMet() const;
    // A pooled node keeps its parent; one under another parent (a node an earlier battle gave back late) is
    // moved to the intended parent. The z-order is set either way.
    static void adoptChild(eng::Node* node, eng::Node* parent, int zOrder);
    // Reused by the hit tests so that a frame allocates nothing.
    std::vector<Enemy*> hitZombies;
    std::vector<Boss*> hitBosses;
    std::vector<unsigned char> spentHits;
    // ---- end of combat, end and effect helpers ----

protected:
    MainGame() = default;

private:
    void stepHouseOrCar();
    void placeStreetTiles();
    eng::RefPtr<eng::EventListenerCustom> tutListener;
    // Reused every frame so that the frame allocates nothing.
    std::vector<Enemy*> zombieScratch;
    std::vector<Boss*> bossScratch;
    std::vector<int> killTypeScratch;
};
