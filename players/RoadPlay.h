// The game's typical road played by a scripted player, from an empty writable folder: the boot, the story,
// level 1 won, the level map with its new stars, the briefing of level 2 with a gun bought and chosen,
// level 2 lost, game over, replay, level 2 won with the reward video watched, the shop, a spin, an
// achievement claimed, the statistics and the settings.
//
// The player acts as a person would: touches at design coordinates on widgets found by name in the running
// scene (the battles through the scripted battle player, players/AutoPlayer.h). Each step waits a bounded
// number of frames for what it needs; a screen that does not come ends the road before that step, with the
// reason. Once per battle's end it reports a line summing up the saved progress, and with a picture folder
// (made when missing) it writes a picture of every screen it passes and a contact sheet of them all.
//
// One road for the runner (`deadholm --play road`), the golden case and the benchmark; the steps and the
// way each is played are in RoadPlay.cpp.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "players/AutoPlayer.h"

namespace eng {
class Node;
}

class RoadPlay {
public:
    // Where the road's own lines go (the scene changes are the runner's or the golden run's): stdout by
    // default, nothing when quiet.
    using Print = std::function<void(const std::string& line)>;

    explicit RoadPlay(std::string picturesDir = "", Print print = defaultPrint());

    // Call once after every frame. False once the road is over: at its end or stuck before a step.
    bool step(unsigned long long frame);

    bool isOver() const { return over; }
    bool isCompleted() const { return completed; }
    // A battle ended the other way than the road plays it (the road ends there).
    bool endedWrong() const { return wrongEnd; }
    // The steps done, and the road's own report lines so far.
    std::size_t stepsDone() const { return index; }
    const std::vector<std::string>& lines() const { return said; }
    const std::vector<std::string>& pictures() const { return shot; }

    // Writes "contact-sheet.png" into the picture folder: every picture taken, in order, four to a row.
    // The path, or "" when there is nothing to write or the write failed.
    std::string writeContactSheet();

    // The most a road takes, all waits at their limits: a cap for the runner.
    static long longestRoad();

    static Print defaultPrint();

    // The one-line summary of the saved progress.
    static std::string savedSummary();

private:
    enum class Kind {
        Wait,    // until the running scene has the child `a`
        Tap,     // the node found by the names `a`, `b`, `c` (each below the one before), visible; tapped
        Battle,  // the scripted player plays until the win (`want` true) or the game-over screen opens
        Go,      // the briefing's go, by its button or, on a briefing without one, as the button does
        Hold,    // `limit` frames pass (count-ups, fades, animations)
        Talk,    // the level map's unlock conversation, when it comes within `limit`: its button, or a tap on
                 // it
    };
    struct Step {
        const char* what;
        Kind kind;
        const char* a = nullptr;
        const char* b = nullptr;
        const char* c = nullptr;
        int limit = 600;
        bool want = true;       // Battle: won (true) or lost
        bool video = false;     // Battle: the win screen's reward video watched
        bool optional = false;  // Tap: skipped, not stuck, when it does not come
        bool picture = false;   // a picture once the step is done, though its screen has one already
    };
    enum class Status { Waiting, Done };
    enum class TapResult { Missing, Pressing, Tapped };

    static const std::vector<Step>& road();

    Status run(const Step& s);
    // A tap takes three frames: the touch's beginning, its end, and one for the handler's effects.
    Status tap(const Step& s);
    // One tap on the node found by the names: the touch's beginning once the screen has come in and held
    // a moment (as a person would), its end on the next frame, and a frame for the handler's effects.
    TapResult tapNode(const char* a, const char* b, const char* c = nullptr);
    TapResult tapOn(eng::Node* node);
    // Each record of the conversation: its button when it has one, else a tap on the box.
    Status talk(const Step& s);
    // The briefing's go: its button when it has one, else its handler as the button calls it.
    Status go(const Step& s);
    // Phases: 0 start, 1 playing, 2 a battle to win was lost: replay from the game-over screen, 3 its
    // briefing's go, 4 the win screen's count-up and its reward video, 5 the reward arriving.
    Status battle(const Step& s);
    // The scripted player fights what comes and stops at the street's end. When nothing has come for a
    // while and the battle goes on, the road walks the hero back along the street, firing, for a few
    // seconds (the spawn areas behind him fill again), then lets the player take over afresh. True while
    // walking back.
    bool patrol();

    // The names in turn, each found below the node before ("a|b": either; "text:T": a text showing T;
    // "..": the parent; "../x": x below the parent); the first is a child of the running scene. Only
    // nodes shown count, and a button must be enabled.
    eng::Node* find(std::initializer_list<const char*> names);

    // One picture of each screen: once its scene has held for a while, and before each tap.
    void notePicture();
    void takePicture();

    void say(const std::string& line);
    void touch(const eng::Vec2& point);
    void lift();
    void end(const std::string& line);

    std::string shotsDir;
    Print out;
    std::size_t index = 0;
    int waited = 0;
    int phase = 0;
    int tapPhase = 0;
    int tries = 0;
    bool talked = false;  // Talk: the conversation was seen
    int holdUntil = 0;
    bool over = false;
    bool completed = false;
    bool wrongEnd = false;
    unsigned long long now = 0;
    std::string why;
    eng::Vec2 tapPoint;
    bool touching = false;
    AutoPlayer player;
    int quiet = 0;     // battle frames without a zombie or boss standing
    int walkBack = 0;  // frames left of a walk back
    eng::Vec2 fireAt;
    std::vector<std::string> said;
    // Pictures.
    std::string lastScene;
    unsigned long long sceneSince = 0;
    unsigned long long lastAction = 0;  // the frame of the last tap's end
    bool pictured = false;
    std::vector<std::string> shot;
    std::vector<std::vector<unsigned char>> thumbs;
};
