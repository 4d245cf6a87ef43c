// A weapon's base values, one element of "dataWeponDefault.json".
#pragma once

#include <string>

#include "engine/base/Ref.h"

class DataWeaponDefault : public eng::Ref {
public:
    std::string key;
    std::string type;  // "melee_katana" and "melee_mace" are the melee weapons
    bool rightHand = false;
    int bullet_fire = 0;
    float number_bullet = 0;
    float min_damge = 0;
    float max_damge = 0;
    float fight_off = 0;
    float delay_attack = 0;
    float decrease_move = 0;
    float push_back = 0;
    bool keep_shoot = false;
    bool unlock = false;  // owned from the first run
};
