// The host channel's wire form: engine values to and from the JSON text of one message.
#pragma once

#include <string>

#include "engine/base/Value.h"

class MessageJson {
public:
    // The outgoing text: compact, ASCII only with lower-case \u escapes, reals with 17 significant digits.
    // The params member is left out when the value is empty or has no JSON form; a name that is not
    // UTF-8 gives an empty text.
    static std::string messageText(const std::string& name, const eng::Value& value);

    enum class Read { Message, Malformed, Unnamed };
    // Reads an incoming text. Malformed: the text is not JSON with an object or an array at the top; error
    // then holds the line "error: on line %d: %s\n". Unnamed: the name is missing or not a string.
    static Read readMessage(const std::string& text, std::string& name, eng::Value& params,
                            std::string& error);
};
