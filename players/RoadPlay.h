// The game's typical road played by a scripted player, from an empty writable folder: the boot, the story,
// level 1 won, the level map with its new stars, the briefing of level 2 with its boost picker and bullet
// packs looked at and a gun bought and chosen, level 2 paused (both dialogs of the pause answered no) and
// lost, game over, replay, level 2 won with the reward video watched, the menu and back, the shop, a spin,
// an achievement claimed, the statistics, the settings with their reset dialog answered no, the gifts, the
// credit and the more-games panel.
//
// The player acts as a person would: touches at design coordinates on widgets found by name in the running
// scene (the battles through the scripted battle player, players/AutoPlayer.h). Each step waits a bounded
// number of frames for what it needs; a screen that does not come ends the road before that step, with the
// reason. Once per battle's end it reports a line summing up the saved progress, and with a picture folder
// (made when missing) it writes a picture of every screen it passes, once the screen has settled, and a
// contact sheet of them all with their captions.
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
    // Why the road stopped before its end ("road ends before the shop open: no LayerShop"); "" while it
    // goes on and once it is completed.
    const std::string& stopReason() const { return stopped; }
    const std::vector<std::string>& pictures() const { return shot; }
    // Each picture's caption: its number and the name of the screen on top ("07 LayerSelectWeapon").
    const std::vector<std::string>& captions() const { return captioned; }
    // The pictures (and the picture folder or the contact sheet) that could not be written, each logged
    // as an error when it happened.
    const std::vector<std::string>& failedPictures() const { return failed; }

    // Writes "contact-sheet.png" into the picture folder: every picture taken, in order, four to a row,
    // each with its caption below it. The path, or "" when there is nothing to write or the write failed
    // (then counted among the failed pictures).
    std::string writeContactSheet();

    // True when nothing shown moves on by itself any more: no scene fade, no clip playing once, no action
    // that ends by itself (a delay, a move, a fade, a sequence) on a node inside a screen of the running
    // scene, and no count-up of a win screen still counting. Endless actions (a pulse, looped clips), the
    // screens' own timers (run on the screen itself: when it leaves, its sounds) and the battle's street,
    // whose actors never rest, are left out.
    static bool settled();
    // The caption of a picture of the running scene: the name of its top screen ("LayerMissionInfo" for
    // the briefing inside a battle; a confirmation dialog with its kind: "LayerQuestion (restart)").
    static std::string screenName();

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
        Open,    // a panel that nothing in the game opens (`a`: the credit or the more games), added to the
                 // running scene as the game would add it
        Gone,    // until the running scene no longer has the child `a` (an overlay's out clip)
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
        bool picture = false;   // a picture once the step is done, settled or not (the reels turning)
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
    // A panel that no button opens, once the screen under it has settled.
    Status open(const Step& s);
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

    // One picture of each screen (each set of layers with the screen on top, once): once its scene has
    // held a moment and settled (or held the longest a screen takes to settle), and before each tap.
    void notePicture();
    // True once the scene has settled, or has held the longest a screen takes to settle since its last
    // change and the last tap.
    bool restful() const;
    // True once the scene has held a moment since its last change and the last tap, as a person waits
    // before a touch, and is restful.
    bool readyToTouch() const;
    // A picture of the screen as it is, unless it was pictured before (`forced`: whatever was).
    void takePicture(bool forced = false);
    // Logs the picture that could not be written as an error and counts it.
    void failPicture(const std::string& path);

    void say(const std::string& line);
    void touch(const eng::Vec2& point);
    void lift();
    void end(const std::string& line);
    std::string stopped;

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
    bool folderMade = false;
    std::vector<std::string> pictureKeys;  // the screens pictured: the layers and the one on top
    std::vector<std::string> shot;
    std::vector<std::string> captioned;
    std::vector<std::string> failed;
    std::vector<std::vector<unsigned char>> thumbs;
};
