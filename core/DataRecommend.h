// One recommendation shown after a battle and in the briefing, from "recommend.json".
#pragma once

#include <string>

#include "engine/base/Ref.h"

class DataRecommend : public eng::Ref {
public:
    std::string type;
    std::string image;
    std::string note;
};
