// A hit record: the rectangle one attack covers in world space, with its damage range, knock-back, splash
// width, the kind of weapon that made it and the side it points to. Not drawn.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefContainers.h"
#include "engine/base/Types.h"

class Boss;
class Enemy;

// Ownership: `create` hands out the first reference to its creator; the battle controller's lists retain
// the records they are given.
class MBullet : public eng::Ref {
public:
    static MBullet* create();
    // Sets knockBack to 0; true.
    bool init();
    // One frame of life: -1/60 s.
    void update();

    // The zombies this record hits, nearest first: the ready zombies whose boxes meet `rect`; melee,
    // bazooka and beam records hit them all (the nearest moved to the front), the others the nearest
    // and, with a splash width, every further candidate whose box's left edge lies within it of the
    // nearest's left edge. Targets are not changed.
    std::vector<Enemy*> matchCollisionWithEnemy(const eng::Vector<Enemy*>& zombies) const;
    // The same selection over the active bosses.
    std::vector<Boss*> matchCollisionWithBoss(const eng::Vector<Boss*>& bosses) const;
    // The same selections into a list the caller keeps (cleared first), so that a frame allocates nothing.
    void matchCollisionWithEnemy(const eng::Vector<Enemy*>& zombies, std::vector<Enemy*>& out) const;
    void matchCollisionWithBoss(const eng::Vector<Boss*>& bosses, std::vector<Boss*>& out) const;

    // ---- the strike: its box, the way it faces, damage range, splash, knock-back, the weapon kind and how
    // long it is still tested ----
    float life = 0;  // seconds the record may still be tested
    int weaponType = 0;
    eng::Rect rect;
    int direction = 0;  // 1 facing left, 2 facing right
    float damageMin = 0;
    float damageMax = 0;
    float area = 0;  // splash width; <= 0 none
    float knockBack = 0;

protected:
    MBullet() = default;
};
