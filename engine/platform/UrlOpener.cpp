// The recording URL opener.
#include "engine/platform/UrlOpener.h"

#include <cctype>
#include <mutex>

#include "engine/io/Log.h"

namespace eng {
namespace UrlOpener {

namespace {
// Keeps accepted URLs in an in-memory list, in call order and with duplicates. open checks the
// syntax before taking the mutex; open, opened and clear all hold it while touching the list,
// which lives in a function-local static.
std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::vector<std::string>& record() {
    static std::vector<std::string> urls;
    return urls;
}

// scheme ":" rest, with the scheme as RFC 3986 allows, and no control characters anywhere.
bool wellFormed(const std::string& url) {
    std::size_t colon = url.find(':');
    // Refuses a missing or empty scheme and a scheme with nothing after it, such as "http:".
    if (colon == 0 || colon == std::string::npos || colon + 1 == url.size()) return false;
    // The cast matters because a negative char passed to isalpha is undefined behaviour.
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) return false;
    }
    return true;
}
}  // namespace

bool open(const std::string& url) {
    if (!wellFormed(url)) {
        log("UrlOpener: refused a malformed URL");
        return false;
    }
    std::lock_guard<std::mutex> guard(lock());
    record().push_back(url);
    return true;
}

std::vector<std::string> opened() {
    std::lock_guard<std::mutex> guard(lock());
    // The copy is made while the guard is still held.
    return record();
}

void clear() {
    std::lock_guard<std::mutex> guard(lock());
    record().clear();
}

}  // namespace UrlOpener
}  // namespace eng
