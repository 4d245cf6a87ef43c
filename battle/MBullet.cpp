#include "battle/MBullet.h"

#include <cmath>
#include <new>

#include "battle/ActorKit.h"
#include "battle/Boss.h"
#include "battle/Enemy.h"
#include "battle/Weapon.h"

namespace {

// The targets `record` hits among `targets`, nearest first, into `out`. `eligible` says whether a target
// may be hit at all (a ready zombie, an active boss).
template <class T, class Eligible>
void selectTargets(const MBullet& record, const eng::Vector<T*>& targets, Eligible eligible,
                   std::vector<T*>& out) {
    out.clear();
    for (T* target : targets) {
        if (eligible(target) && target->boundingBox().intersectsRect(record.rect)) out.push_back(target);
    }
    if (out.empty()) return;

    // The attacker's side of the box; distances run from it to the middle of each target's box.
    std::size_t nearest = 0;
    if (record.direction == 1 || record.direction == 2) {
        float edge = record.direction == 1 ? record.rect.getMaxX() : record.rect.getMinX();
        float best = std::fabs(out[0]->boundingBox().getMidX() - edge);
        for (std::size_t i = 1; i < out.size(); ++i) {
            float distance = std::fabs(out[i]->boundingBox().getMidX() - edge);
            if (distance < best) {
                best = distance;
                nearest = i;
            }
        }
    }
    T* first = out[nearest];
    int kind = record.weaponType;
    if (Weapon::isMeleeWeapon(kind) || Weapon::isGunBazooka(kind) || Weapon::isLaserType(kind)) {
        // Everything in the box; the nearest in front, the others in list order.
        out.erase(out.begin() + static_cast<long>(nearest));
        out.insert(out.begin(), first);
        return;
    }
    // The nearest, and with a splash width every further candidate whose left edge lies within it.
    float left = first->boundingBox().getMinX();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i == nearest) continue;
        if (record.area > 0 && std::fabs(out[i]->boundingBox().getMinX() - left) <= record.area)
            out[kept++] = out[i];
    }
    out.resize(kept);
    out.insert(out.begin(), first);
}

}  // namespace

MBullet* MBullet::create() {
    return new (std::nothrow) MBullet();
}

bool MBullet::init() {
    knockBack = 0;
    return true;
}

void MBullet::update() {
    life -= kFrameSeconds;
}

std::vector<Enemy*> MBullet::matchCollisionWithEnemy(const eng::Vector<Enemy*>& zombies) const {
    std::vector<Enemy*> out;
    matchCollisionWithEnemy(zombies, out);
    return out;
}

std::vector<Boss*> MBullet::matchCollisionWithBoss(const eng::Vector<Boss*>& bosses) const {
    std::vector<Boss*> out;
    matchCollisionWithBoss(bosses, out);
    return out;
}

void MBullet::matchCollisionWithEnemy(const eng::Vector<Enemy*>& zombies, std::vector<Enemy*>& out) const {
    selectTargets(
        *this, zombies, [](const Enemy* zombie) { return zombie->isReady(); }, out);
}

void MBullet::matchCollisionWithBoss(const eng::Vector<Boss*>& bosses, std::vector<Boss*>& out) const {
    selectTargets(
        *this, bosses, [](const Boss* boss) { return boss->isActive(); }, out);
}
