// The runner's picture options: PNG pictures of the screen after chosen frames and after the last one.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/RunnerOptions.h"

// From the options --shot and --shot-at (app/RunnerOptions.h). Pictures are written at the design size
// (utils::getScreenPictureSize), with placeholder outlines for nodes without pictures. A picture that cannot
// be written, or whose frame never came, is logged as an error and counted.
class Shots {
public:
    static Shots& instance();

    // Takes the pictures that the options ask for.
    void configure(const RunnerOptions& options);
    // Registers the per-frame check as a director draw hook; call once the director exists.
    void install();
    // Writes the pictures due after this frame; the draw hook calls it.
    void afterFrame(unsigned long long frame);
    // Writes the --shot pictures; call once after the last frame. A --shot-at picture whose frame never came
    // counts as a failure.
    void finish();

    bool empty() const { return _atFrames.empty() && _atEnd.empty(); }
    int getFailures() const { return _failures; }
    // Forgets the options and the hook (tests).
    void reset();

private:
    Shots() = default;
    void write(const std::string& path);

    std::vector<std::pair<unsigned long long, std::string>> _atFrames;
    std::vector<std::string> _atEnd;
    int _hook = 0;
    int _failures = 0;
    unsigned long long _lastFrame = 0;  // the last frame drawn
};
