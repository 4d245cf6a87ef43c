#include "battle/Player.h"

#include <new>

int updatePlayerType = 0;
Player::~Player() = default;
void Player::preLoadData() {}
Player* Player::create() {
    return new (std::nothrow) Player();
}
bool Player::init() {
    return {};
}
void Player::setupPlayer() {}
std::string Player::fileName() {
    return {};
}
void Player::setSprite(eng::Node* node, bool allWeapons) {}
void Player::addWeapon(bool allWeapons) {}
void Player::addWeapon(const DataWeaponDefault* record) {}
void Player::setWeaponGun() {}
void Player::changeGunWeapon() {}
void Player::changeMeleeWeapon() {}
void Player::setWeaponMelee() {}
void Player::setWeapon(const std::string& key) {}
void Player::moveLeft() {}
void Player::moveRight() {}
void Player::idel(bool force) {}
void Player::moveFinish() {}
void Player::updateTransform() {}
eng::Rect Player::boundingBox() const {
    return {};
}
void Player::jumpInHouse(const eng::Vec2& point) {}
void Player::landInHouse() {}
void Player::underAttack(const MBullet* record) {}
void Player::plusHp(float amount) {}
void Player::animationIdel() {}
void Player::animationMove() {}
float Player::animationStandShoot() {
    return {};
}
float Player::animationMoveShoot() {
    return {};
}
float Player::animationBeat(bool loop) {
    return {};
}
float Player::animationUnderAttack() {
    return {};
}
float Player::animationDead() {
    return {};
}
void Player::resetFields() {}
Weapon* Player::buildWeapon(const DataWeaponDefault* record) {
    return {};
}
void Player::holdWeapon(Weapon* next) {}
void Player::playLooped(int clip) {}
float Player::playOnce(int clip) {
    return {};
}
void Player::playIdleOrWalk() {}
void Player::releaseBindings() {}