// Scripted replies of the simulated host, read from a text file.
#include "host/HostScript.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/HostJson.h"
#include "host/SimulatedHost.h"

namespace host {

namespace {

// Turns a text script into replies scheduled on the simulated host. load reads the file in chunks
// up to this size, parse splits the text into lines, and parseLine checks one line and fills a
// Reply. Scheduling starts only after the whole text has parsed, so one bad line leaves the host
// untouched. Frames in the script are absolute and are turned into delays from the host's current
// frame.
constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;

// Tests plain ASCII ranges, independent of the locale. Since quotes and backslashes are excluded,
// parseLine can put a name into JSON text without escaping.
bool isNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// One line without its end; false with the reason.
bool parseLine(const std::string& line, HostScript::Reply& reply, std::string& why) {
    std::size_t at = line.find_first_not_of(" \t");
    // The caller has skipped blank lines, so at is a real position. The min covers digits that run
    // to the end of the line, where the search gives npos.
    std::size_t end = std::min(line.find_first_not_of("0123456789", at), line.size());
    // Nine digits fit even a 32-bit long, so strtol cannot overflow; the range is checked after
    // it. Leading zeros count as digits.
    if (end == at || end - at > 9) {
        why = "expected a frame number from 1 to " + std::to_string(HostScript::kMaxFrame);
        return false;
    }
    errno = 0;
    reply.frame = std::strtol(line.substr(at, end - at).c_str(), nullptr, 10);
    if (errno != 0 || reply.frame < 1 || reply.frame > HostScript::kMaxFrame) {
        why = "expected a frame number from 1 to " + std::to_string(HostScript::kMaxFrame);
        return false;
    }
    at = line.find_first_not_of(" \t", end);
    // at == end means no blank follows the number, as in "12abc".
    if (at == end || at == std::string::npos) {
        why = "expected a message name after the frame";
        return false;
    }
    end = at;
    while (end < line.size() && isNameByte(line[end])) ++end;
    if (end == at || (end < line.size() && line[end] != ' ' && line[end] != '\t')) {
        why = "a message name holds letters, digits and '_' only";
        return false;
    }
    reply.name = line.substr(at, end - at);
    reply.params = eng::Value();
    at = line.find_first_not_of(" \t", end);
    if (at == std::string::npos) return true;
    const std::string json = line.substr(at);
    if (json[0] != '{') {
        why = "the params must be a JSON object";
        return false;
    }
    // The params are read as a whole message whose name comes last: a reader takes the first of two equal
    // keys, so params text that ends the object early and names another message reads back another name.
    std::string readName;
    eng::Value params;
    // With the name a and the params {},"calling_method_name":"b" the text holds b before a, so b
    // is read back and the line is refused.
    const std::string text =
        "{\"calling_method_params\":" + json + ",\"calling_method_name\":\"" + reply.name + "\"}";
    if (!HostJson::readMessage(text, readName, params) || readName != reply.name ||
        params.getType() != eng::Value::Type::MAP) {
        why = "the params are not a JSON object";
        return false;
    }
    reply.params = params;
    return true;
}

}  // namespace

bool HostScript::parse(const std::string& text, std::vector<Reply>& out, std::string& error) {
    std::vector<Reply> replies;
    std::istringstream lines(text);
    std::string line;
    // Skipped lines are counted as well, so the number in an error matches the line in the file.
    for (long number = 1; std::getline(lines, line); ++number) {
        // Lines ending in CR LF keep their CR after getline.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string why;
        if (line.size() > kMaxLineBytes) {
            why = "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes";
        } else {
            const std::size_t first = line.find_first_not_of(" \t");
            if (first == std::string::npos || line[first] == '#') continue;
            Reply reply;
            if (parseLine(line, reply, why)) {
                if (replies.size() >= kMaxReplies) {
                    why = "more than " + std::to_string(kMaxReplies) + " replies";
                } else {
                    replies.push_back(std::move(reply));
                    continue;
                }
            }
        }
        // Reached only by a line that failed; accepted and skipped lines have already continued.
        error = std::to_string(number) + ": " + why;
        return false;
    }
    out.swap(replies);
    return true;
}

bool HostScript::load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    std::string text;
    char buffer[65536];
    // The last, short read fails but still delivers bytes, so gcount decides: 70000 bytes arrive
    // as 65536 and then 4464.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(file.gcount()));
        if (text.size() > kMaxFileBytes) {
            error = path + ": longer than " + std::to_string(kMaxFileBytes) + " bytes";
            return false;
        }
    }
    std::vector<Reply> replies;
    std::string why;
    if (!parse(text, replies, why)) {
        error = path + ":" + why;
        return false;
    }
    const long now = SimulatedHost::frame();
    for (const Reply& reply : replies) {
        SimulatedHost::Timing timing;
        // Frame 10 read at frame 4 waits 6 frames. A frame that is current or already past gives
        // 1, the next one.
        timing.frames = reply.frame > now ? static_cast<int>(reply.frame - now) : 1;
        SimulatedHost::reply(reply.name, reply.params, timing);
    }
    return true;
}

}  // namespace host
