// The hero's base values, one element of "dataPlayerDefault.json".
#pragma once

#include <string>

#include "engine/base/Ref.h"

class DataPlayerDefault : public eng::Ref {
public:
    std::string key;
    std::string name;
    float hp = 0;
    float move_normal = 0;
    float move_under_attack = 0;
    float damge = 0;
};
