// A weapon's prices and upgrade steps, one element of "weaponUpgrade.json".
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

class DataWeaponUpgrade : public eng::Ref {
public:
    std::string key;
    std::string name;
    std::string image;
    int moneyBuy = 0;
    int coinBuy = 0;
    std::vector<int> coinUpgrade;     // price of each step
    std::vector<float> damgeUpgrade;  // value of each step
};
