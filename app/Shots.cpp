// The runner's picture options, written through the software renderer.
#include "app/Shots.h"

#include <algorithm>

#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/render/ScreenCapture.h"
#include "engine/sprites/Image.h"

Shots& Shots::instance() {
    static Shots shots;
    return shots;
}

// Replaces both lists; it must run before install, which registers nothing while they are empty.
void Shots::configure(const RunnerOptions& options) {
    _atEnd = options.shots;
    _atFrames = options.shotsAt;
}

void Shots::install() {
    // A _hook of 0 means not registered, so a second call adds no second hook.
    if (_hook != 0 || empty()) return;
    eng::Director* director = eng::Director::getInstance();
    _hook = director->addDrawHook([this, director] { afterFrame(director->getTotalFrames()); });
}

void Shots::afterFrame(unsigned long long frame) {
    for (const auto& shot : _atFrames) {
        if (shot.first == frame) write(shot.second);
    }
    // finish compares against this to tell which requested frames were reached.
    _lastFrame = frame;
}

void Shots::finish() {
    for (const std::string& path : _atEnd) write(path);
    for (const auto& shot : _atFrames) {
        // Frames up to the last one were handled in afterFrame, written or already counted. After
        // a run ending at 120, a picture for 100 is skipped here and one for 200 fails.
        if (shot.first <= _lastFrame) continue;
        _failed.push_back(shot.second);
        eng::logError("Shots: %s not written: the run ended at frame %llu, before frame %llu",
                      shot.second.c_str(), _lastFrame, shot.first);
    }
}

void Shots::write(const std::string& path) {
    eng::Image* image = eng::utils::captureScreenImage();
    if (image && image->saveToFile(path)) return;
    _failed.push_back(path);
    eng::logError("Shots: cannot write %s", path.c_str());
}

std::string Shots::failureLine() const {
    if (_failed.empty()) return "";
    std::string line = std::to_string(_failed.size()) + " picture(s) could not be written: ";
    const std::size_t shown = std::min<std::size_t>(_failed.size(), 3);
    for (std::size_t i = 0; i < shown; ++i) line += (i ? ", " : "") + _failed[i];
    // With four failures the line names three files and ends in ", ...".
    if (shown < _failed.size()) line += ", ...";
    return line;
}

void Shots::reset() {
    if (_hook != 0) {
        // The hook captures this object and must go before the lists are reused; without a
        // director there is nothing to remove it from.
        if (eng::Director* director = eng::Director::peekInstance()) director->removeDrawHook(_hook);
    }
    _hook = 0;
    _atFrames.clear();
    _atEnd.clear();
    _failed.clear();
    _lastFrame = 0;
}
