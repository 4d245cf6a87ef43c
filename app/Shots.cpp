// The runner's picture options, written through the software renderer.
#include "app/Shots.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/render/ScreenCapture.h"
#include "engine/sprites/Image.h"

namespace {

bool isPngName(const std::string& file) {
    if (file.size() < 5) return false;
    std::string ext = file.substr(file.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

// "N:FILE" with N a whole number >= 1.
bool parseFrameAndFile(const std::string& value, unsigned long long& frame, std::string& file) {
    std::size_t colon = value.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string number = value.substr(0, colon);
    if (number.find_first_not_of("0123456789") != std::string::npos || number.size() > 18) return false;
    errno = 0;
    frame = std::strtoull(number.c_str(), nullptr, 10);
    file = value.substr(colon + 1);
    return errno == 0 && frame >= 1;
}

}  // namespace

Shots& Shots::instance() {
    static Shots shots;
    return shots;
}

bool Shots::takeOptions(std::vector<std::string>& args, std::string& error) {
    std::vector<std::string> rest;
    std::vector<std::pair<unsigned long long, std::string>> atFrames;
    std::vector<std::string> atEnd;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg != "--shot" && arg != "--shot-at") {
            rest.push_back(arg);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (arg == "--shot") {
            if (!isPngName(value)) {
                error = "--shot " + value + ": the file must end in .png";
                return false;
            }
            atEnd.push_back(value);
            continue;
        }
        unsigned long long frame = 0;
        std::string file;
        if (!parseFrameAndFile(value, frame, file) || !isPngName(file)) {
            error = "--shot-at " + value + ": expected N:FILE.png with N >= 1";
            return false;
        }
        atFrames.emplace_back(frame, file);
    }
    args.swap(rest);
    _atFrames.insert(_atFrames.end(), atFrames.begin(), atFrames.end());
    _atEnd.insert(_atEnd.end(), atEnd.begin(), atEnd.end());
    return true;
}

void Shots::install() {
    if (_hook != 0 || empty()) return;
    eng::Director* director = eng::Director::getInstance();
    _hook = director->addDrawHook([this, director] { afterFrame(director->getTotalFrames()); });
}

void Shots::afterFrame(unsigned long long frame) {
    for (const auto& shot : _atFrames)
        if (shot.first == frame) write(shot.second);
}

void Shots::finish() {
    for (const std::string& path : _atEnd) write(path);
}

void Shots::write(const std::string& path) {
    eng::Image* image = eng::utils::captureScreenImage();
    if (image && image->saveToFile(path)) return;
    ++_failures;
    eng::log("Shots: cannot write %s", path.c_str());
}

void Shots::reset() {
    if (_hook != 0) {
        if (eng::Director* director = eng::Director::peekInstance()) director->removeDrawHook(_hook);
    }
    _hook = 0;
    _atFrames.clear();
    _atEnd.clear();
    _failures = 0;
}
