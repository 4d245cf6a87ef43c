#include "battle/MBullet.h"

#include <new>

MBullet* MBullet::create() {
    return new (std::nothrow) MBullet();
}

bool MBullet::init() {
    knockBack = 0;
    return true;
}

void MBullet::update() {
    life -= 1.0f / 60.0f;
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

void MBullet::matchCollisionWithEnemy(const eng::Vector<Enemy*>&, std::vector<Enemy*>& out) const {
    out.clear();
}

void MBullet::matchCollisionWithBoss(const eng::Vector<Boss*>&, std::vector<Boss*>& out) const {
    out.clear();
}
