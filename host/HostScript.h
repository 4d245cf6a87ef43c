// Scripted replies of the simulated host, read from a text file, so that a run can be repeated.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace host {

// One reply a line:
//
//     FRAME NAME [PARAMS]
//
// FRAME is the host frame (1 = the end of the first frame) whose tick delivers the reply, NAME the reply's
// message name (letters, digits and '_'), PARAMS an optional JSON object, the rest of the line. Blank lines
// and lines starting with '#' are skipped. Replies of the same frame arrive in file order.
class HostScript {
public:
    struct Reply {
        long frame = 0;
        std::string name;
        eng::Value params;
    };

    static constexpr long kMaxFrame = 100000000;
    static constexpr std::size_t kMaxLineBytes = 65536;
    static constexpr std::size_t kMaxReplies = 100000;

    // False, with "LINE: what is wrong" in `error`, for a line that does not follow the form or a bound
    // that is passed; `out` is then left as it was.
    static bool parse(const std::string& text, std::vector<Reply>& out, std::string& error);
    // Reads the file (a path on disk, not a resource name) and schedules its replies on the installed host,
    // counted from its current frame. False, with a message, when the file is unreadable or malformed;
    // nothing is scheduled then.
    static bool load(const std::string& path, std::string& error);
};

}  // namespace host
