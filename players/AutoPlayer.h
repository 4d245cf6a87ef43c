// A scripted player for watching a battle headless and for playing the road. It walks the street to its
// end (or to the goal once the goals are met), keeps beside a villager it escorts and by a house it defends,
// and fights what comes: it turns to the foe that is nearest to it or to whom it guards, fires only when the
// gun in hand reaches a foe and as soon as the gun is ready, holds the gun that does most harm at that
// distance, goes no nearer a foe than its strike reaches, strikes with its melee weapon what stands at
// arm's length while the gun cools, and steps back only when it can neither fire nor strike (reeling, or
// out of bullets). It jumps into the houses it passes once nothing is near (a people house or the goal at
// once), taps conversations on and goes through the briefing. It acts only through touches at design
// coordinates, as a person would.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"

class ControlNode;
class House;
class HouseMission;
class LayerGamePlay;
class MainGame;
class Player;
class Weapon;

class AutoPlayer {
public:
    enum class Result { None, Won, Lost };

    // Looks at the running scene and queues this frame's touches; call once after every frame.
    void step();
    // Lets every held touch go.
    void releaseAll();

    Result result() const { return outcome; }
    static const char* resultName(Result result);
    // The battle's decision was seen (the win or game-over screen is open).
    bool isDone() const { return outcome != Result::None; }

    // How near (in design units) a zombie must be to be fought (0: the player never attacks and walks the
    // street), and a house for him to wait by it until he can jump in.
    float fightRange = 560;
    // How far before the street's end the player stops to fight.
    float endMargin = 360;
    float houseRange = 220;

private:
    enum Touch { kMoveTouch, kFireTouch, kTapTouch, kBeatTouch, kSwitchTouch, kTouchCount };
    // A zombie or an active boss still standing: its body box, whether a hit can reach it now (not rising
    // from the road), how far from its middle its strike reaches, whether it reels from a hit (it strikes
    // no one meanwhile), and whether it never strikes at all (a runner).
    struct Foe {
        eng::Rect box;
        float x = 0;
        float reach = 0;
        bool hittable = false;
        bool reeling = false;
        bool harmless = false;
    };

    // What the player sees of the battle in one frame: the hero (his body box and middle in world space,
    // his place along the street in map space, the way he faces), whom he guards (the villager beside whom
    // he walks, or the house to defend) and the goal once the goals are met, and which way he heads
    // (-1 left, 0 stay, 1 right).
    struct View {
        MainGame* game = nullptr;
        ControlNode* control = nullptr;
        Player* hero = nullptr;
        eng::Rect body;
        float x = 0;
        float half = 0;
        float streetX = 0;
        float streetLength = 0;
        bool facingRight = false;
        bool fighting = false;
        bool escort = false;
        bool guarding = false;
        float wardX = 0;
        HouseMission* home = nullptr;
        House* goal = nullptr;
        int toPost = 0;
    };

    void hold(int id, const eng::Vec2& point);
    void release(int id);
    // A touch begun now and lifted at the next step (a button that acts on the touch's beginning or end).
    void press(int id, const eng::Vec2& point);
    void tap(const eng::Vec2& point);
    void play(LayerGamePlay* battle);
    // Where the hero heads and what he fights, this frame: the foes and the view gathered, a house
    // entered, the way he heads, the foe he fights and how (a turn, a shot, a blow, a step), never far
    // from the villager.
    void fight(MainGame* game, ControlNode* control);
    void gatherFoes(MainGame* game);
    View look(MainGame* game, ControlNode* control) const;
    // True when he jumps into a house now; `next` is the nearest house within reach still to enter.
    bool enterHouse(const View& v, House*& next);
    void headFor(View& v, const House* next);
    const Foe* chooseTarget(const View& v) const;
    // The way to walk (-1, 0, 1) to fight the target; `struck` when a blow was started instead.
    int engage(const View& v, const Foe& target, bool& struck);
    int keepBeside(const View& v, int side);
    // Holds the move area towards that side (-1 left, 1 right) or lets it go (0).
    void walk(ControlNode* control, int side);
    // Fire, held until the shot has left; beat; the gun switch.
    void shoot(ControlNode* control, Player* hero, bool wanted);
    bool beat(ControlNode* control, Player* hero);
    // True while a switch is under way.
    bool chooseGun(ControlNode* control, Player* hero, const Foe& target);
    // Whether a weapon's reach (its attack box, turned to that side) meets the box.
    static bool reaches(const Player* hero, const Weapon* weapon, const eng::Rect& box, bool towardsRight);
    static bool isLoaded(const MainGame* game, const Weapon* gun);

    Result outcome = Result::None;
    bool held[kTouchCount] = {};
    eng::Vec2 heldAt[kTouchCount];
    bool lifting[kTouchCount] = {};  // pressed at the last step, lifted at this one
    int frame = 0;
    int tapCooldown = 0;
    int fireFrames = 0;   // steps the fire button has been held for this shot
    int switchPause = 0;  // steps before the gun may be switched again
    bool endReached = false;
    bool rejoining = false;
    std::vector<Foe> foes;
};
