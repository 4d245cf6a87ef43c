// The runner's picture options: PNG pictures of the screen after chosen frames and after the last one.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/RunnerOptions.h"

// From the options --shot and --shot-at (app/RunnerOptions.h). Pictures are written at the design size
// (utils::getScreenPictureSize); nodes without pictures draw nothing unless --placeholders asks for their
// outlines. A picture that cannot be written, or whose frame never came, is logged as an error and counted;
// so are the road's pictures that could not be written (addFailure), so that the run reports every lost
// picture in one line.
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
    int getFailures() const { return static_cast<int>(_failed.size()); }
    // Counts a picture written elsewhere in the run that could not be written (already logged).
    void addFailure(const std::string& path) { _failed.push_back(path); }
    // "N picture(s) could not be written: first, second, ..." (the first three), or "" when none failed.
    std::string failureLine() const;
    // Forgets the options and the hook (tests).
    void reset();

private:
    Shots() = default;
    void write(const std::string& path);

    std::vector<std::pair<unsigned long long, std::string>> _atFrames;
    std::vector<std::string> _atEnd;
    int _hook = 0;
    std::vector<std::string> _failed;   // the pictures not written
    unsigned long long _lastFrame = 0;  // the last frame drawn
};
