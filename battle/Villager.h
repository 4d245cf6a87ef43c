// The escorted villager: walks right along the street on a cycle of walk and rest durations, heals slowly
// while resting, reels when hit, and is safe (faster, unhurt) once within a quarter screen of the map's end.
#pragma once

#include <string>
#include <vector>

#include "battle/ActorKit.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {
class Node;
class Timeline;
namespace ui {
class LoadingBar;
}
}  // namespace eng

class MBullet;

enum VillagerState { VILLAGER_STATE_NONE = 0, VILLAGER_STATE_IDLE = 1, VILLAGER_STATE_WALK = 2 };

// Ownership: `create` hands out the first reference (no automatic release); the battle controller keeps it.
// She faces right (x scale -1) from setSprite on.
class Villager : public eng::Ref {
public:
    static Villager* create();
    bool init();
    static std::string fileName() { return "cos/villager.csb"; }
    void setSprite(eng::Node* node);
    void idel();
    void move();
    void finish();
    void update();
    // The schedule step: when the step's time is up, the next duration starts and rest and walk swap.
    void matchChangeState();
    // Damage from a zombie's or boss's record; only a positive draw hurts, hit points stay in 0 ... maxHp.
    void underAttack(MBullet* record);
    eng::Rect boundingBox() const;
    float animationDead();
    float animationUnderAttack();
    void animationIdel();
    void animationMove();
    void matchChangeUnderAttackToNornalState();

    // ---- the villager: node, body box, health bar and clips; hit points, the delay before she heals,
    // speed, the walk-and-rest schedule and its timer, the hurt timer, state and whether she is safe ----
    eng::ui::LoadingBar* hpBar = nullptr;
    eng::Node* hpBone = nullptr;
    float regenDelay = 1;
    eng::Node* node = nullptr;
    eng::Node* sizeNode = nullptr;
    float hp = 0;
    float maxHp = 0;
    float speed = 0;
    std::vector<float> durations;
    int durationIndex = 0;
    float scheduleTimer = 0;
    float hurtTimer = -1;
    bool safe = false;
    VillagerState state = VILLAGER_STATE_NONE;
    eng::Timeline* timeline = nullptr;
    ActorClip clipIdle, clipWalk, clipUnderAttack;

protected:
    Villager() = default;

private:
    void showBar();
};
