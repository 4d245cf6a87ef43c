// One dialogue box of a level's conversation file: speaker, resolved text, conditions, buttons and icons.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

class DataConversationDefault : public eng::Ref {
public:
    struct Icon {
        std::string image;
        float x = 0;
        float y = 0;
    };
    // Condition name to (operator, value); operators "<=", "=", ">=", "<", ">".
    using Conditions = std::map<std::string, std::pair<std::string, int>>;
    // Button name to its (property, value) pairs in written order; values are flags, integers, texts or
    // doubles.
    using Buttons = std::map<std::string, std::vector<std::pair<std::string, eng::Value>>>;

    std::string key;
    std::string avatar;
    std::string text;
    bool keep = false;
    bool shown = false;  // set by the conversation box once shown; never read from the file
    Conditions condition;
    std::vector<Icon> iconstxt;
    Buttons buttons;
};
