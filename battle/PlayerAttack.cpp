#include "battle/Player.h"

void Player::update() {}
void Player::fire() {}
void Player::beat(bool force) {}
void Player::setNotAttack() {}
void Player::updateAttack() {}
void Player::addBullet() {}
void Player::switchBackToGun() {}
void Player::endBlow() {}
void Player::updateAnimation() {}
void Player::changeStateAfterUnderAttack() {}
