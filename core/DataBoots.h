// A boots, boost-item or bullet-pack record, one element of "boots.json".
#pragma once

#include <string>

#include "engine/base/Ref.h"

class DataBoots : public eng::Ref {
public:
    std::string key;
    std::string name;
    std::string image;
    std::string note;
    float value = 0;
    int number = 0;
    int price = 0;
};
