// One coin or money offer, one element of "coinData.json".
#pragma once

#include <string>

#include "engine/base/Ref.h"

class DataCoinDefault : public eng::Ref {
public:
    std::string key;
    std::string name;
    std::string image;
    std::string usd;  // the price as shown
    std::string note;
    std::string type;  // stored with every blank removed
    int coin = 0;
};
