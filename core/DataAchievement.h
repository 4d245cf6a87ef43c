// One achievement record, one element of "achievement.json" (its key is a number, unlike the other tables).
#pragma once

#include <string>

#include "engine/base/Ref.h"

class DataAchievement : public eng::Ref {
public:
    int key = 0;
    std::string name;
    int require = 0;
    std::string require_type;
    int reward = 0;
    std::string reward_type;
    std::string reward_icon;
};
