// The price and value steps of one hero statistic, one element of "characterUpgrade.json".
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

class DataCharacterUpgrade : public eng::Ref {
public:
    std::string key;  // "hp", "damge" or "speed"
    std::string name;
    std::string image;
    std::vector<int> coinUpgrade;     // price of each step (charged in money)
    std::vector<float> valueUpgrade;  // value of each step
};
