// One daily-task record, one element of "todayTask.json".
#pragma once

#include <string>

#include "engine/base/Ref.h"

class DataTodayTask : public eng::Ref {
public:
    std::string key;
    std::string name;
    std::string image;
    int require = 0;
    std::string require_type;
    int reward = 0;
    std::string reward_type;
    std::string reward_icon;
    int condition = 0;
};
