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
// Header only, so that the runner (`deadholm --play road`), the golden case and the benchmark share it.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battle/Boss.h"
#include "battle/ControlNode.h"
#include "battle/Enemy.h"
#include "battle/LayerGameOver.h"
#include "battle/LayerGamePlay.h"
#include "battle/LayerWinGame.h"
#include "battle/MainGame.h"
#include "battle/NodeConversation.h"
#include "battle/Player.h"
#include "core/SaveLoadData.h"
#include "engine/platform/Director.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Image.h"
#include "engine/testing/SceneDescription.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "players/AutoPlayer.h"
#include "screens/LayerMissionInfo.h"
#include "screens/LayerSelectLevel.h"

class RoadPlay {
public:
    // Where the road's own lines go (the scene changes are the runner's or the golden run's): stdout by
    // default, nothing when quiet.
    using Print = std::function<void(const std::string& line)>;

    explicit RoadPlay(std::string picturesDir = "", Print print = defaultPrint())
        : shotsDir(std::move(picturesDir)), out(std::move(print)) {
        if (shotsDir.empty()) return;
        if (shotsDir.back() != '/') shotsDir += '/';
        std::error_code error;
        std::filesystem::create_directories(shotsDir, error);
        if (error) say("road: cannot make " + shotsDir + ": " + error.message());
    }

    // Call once after every frame. False once the road is over: at its end or stuck before a step.
    bool step(unsigned long long frame) {
        now = frame;
        notePicture();
        if (over) return false;
        const Step& s = road()[index];
        if (waited == 0) say("road: " + std::string(s.what));
        ++waited;
        const Status status = run(s);
        if (status == Status::Waiting && waited > s.limit) {
            end(std::string("road ends before ") + s.what + ": " + (why.empty() ? "nothing came" : why));
            return false;
        }
        if (status == Status::Done) {
            if (s.picture) {
                pictured = false;
                takePicture();
            }
            ++index;
            waited = 0;
            phase = tapPhase = tries = 0;
            talked = false;
            why.clear();
            if (index == road().size()) {
                completed = true;
                end("road: done; saved: " + savedSummary());
            }
        }
        return !over;
    }

    bool isOver() const { return over; }
    bool isCompleted() const { return completed; }
    // A battle ended the other way than the road plays it (the road ends there).
    bool endedWrong() const { return wrongEnd; }
    // The steps done, and the road's own report lines so far.
    std::size_t stepsDone() const { return index; }
    const std::vector<std::string>& lines() const { return said; }
    const std::vector<std::string>& pictures() const { return shot; }

    // The most a road takes, all waits at their limits: a cap for the runner.
    static long longestRoad() {
        long total = 0;
        for (const Step& s : road()) total += s.limit + 1;
        return total;
    }

    static Print defaultPrint() {
        return [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        };
    }

    // The one-line summary of the saved progress.
    static std::string savedSummary() {
        char line[256];
        std::snprintf(
            line, sizeof line,
            "coins %d, money %d, stars %d, levels done %d, level %d, kills %d, deaths %d, bullets %d, "
            "score %d",
            SaveLoadData::loadTotalCoin(0), SaveLoadData::loadTotalMoney(0), SaveLoadData::loadTotalStar(0),
            SaveLoadData::loadTotalLevelComplete(0), SaveLoadData::loadcurrentLevel(0),
            SaveLoadData::loadTotalEnemyKilled(0), SaveLoadData::loadTotalPlayerDead(0),
            SaveLoadData::loadNumberBullet(0), SaveLoadData::loadTotalScore(0));
        return line;
    }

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

    static const std::vector<Step>& road() {
        static const std::vector<Step> steps = {
            {"the story", Kind::Wait, "LayerStory", nullptr, nullptr, 900},
            {"the battle of level 1 after the story", Kind::Wait, "LayerGamePlay", nullptr, nullptr, 3600},
            {"level 1 won", Kind::Battle, nullptr, nullptr, nullptr, 60 * 240, true},
            {"the win screen's count-up", Kind::Hold, nullptr, nullptr, nullptr, 300},
            {"the win screen's way to the level map", Kind::Tap, "LayerWinGame", "menuBtn"},
            {"the level map with the new stars", Kind::Wait, "LayerSelectLevel"},
            {"the level map's new path", Kind::Hold, nullptr, nullptr, nullptr, 240},
            {"the unlock conversation and its reward", Kind::Talk, nullptr, nullptr, nullptr, 480},
            {"level 2 on the map", Kind::Tap, "LayerSelectLevel", "level2", "arrow_S|arrow_A"},
            {"the briefing of level 2", Kind::Wait, "LayerMissionInfo"},
            {"the second gun slot", Kind::Tap, "LayerMissionInfo", "weaponBoard", "bgitem2"},
            {"the gun picker", Kind::Wait, "LayerSelectWeapon"},
            {"the AK bought", Kind::Tap, "LayerSelectWeapon", "text:AK", "../buyBtn"},
            {"the not-enough-funds offer closed", Kind::Tap, "LayerNotEnoughCoin", "closeBtn", nullptr, 60,
             true, false, true},
            {"the shotgun chosen", Kind::Tap, "LayerSelectWeapon", "text:Shotgun", ".."},
            {"the briefing's go", Kind::Go, "LayerMissionInfo"},
            {"the battle of level 2", Kind::Wait, "LayerGamePlay", nullptr, nullptr, 120},
            {"level 2 lost", Kind::Battle, nullptr, nullptr, nullptr, 60 * 240, false},
            {"the game-over screen", Kind::Hold, nullptr, nullptr, nullptr, 120},
            {"the replay", Kind::Tap, "LayerGameOver", "replayBtn"},
            {"the briefing inside the battle", Kind::Go, "LayerGamePlay"},
            {"level 2 won with the reward video", Kind::Battle, nullptr, nullptr, nullptr, 60 * 1200, true,
             true},
            {"the win screen's way to the level map after level 2", Kind::Tap, "LayerWinGame", "menuBtn"},
            {"the level map after level 2", Kind::Wait, "LayerSelectLevel"},
            {"the level map settled", Kind::Hold, nullptr, nullptr, nullptr, 240},
            {"the unlock conversation of level 3", Kind::Talk, nullptr, nullptr, nullptr, 480},
            {"the shop", Kind::Tap, "LayerSelectLevel", "shopBtn"},
            {"the shop open", Kind::Wait, "LayerShop"},
            {"the shop closed", Kind::Tap, "LayerShop", "closeBtn|backBtn"},
            {"the spin", Kind::Tap, "LayerSelectLevel", "spinBtn"},
            {"the spin screen", Kind::Wait, "LayerSpin"},
            {"a spin", Kind::Tap, "LayerSpin", "btn_spin"},
            {"the reels turning", Kind::Hold, nullptr, nullptr, nullptr, 360, true, false, false, true},
            {"the spin's prize taken", Kind::Tap, "LayerSpin", "slotWin", "okBtn", 300, true, false, true},
            {"the spin closed", Kind::Tap, "LayerSpin", "closeBtn"},
            {"the achievements", Kind::Tap, "LayerSelectLevel", "achievementBtn"},
            {"the achievements open", Kind::Wait, "LayerAchievement"},
            {"an achievement claimed", Kind::Tap, "LayerAchievement", "btnClaim"},
            {"the achievements closed", Kind::Tap, "LayerAchievement", "backBtn|closeBtn"},
            {"the statistics", Kind::Tap, "LayerSelectLevel", "statictisBtn"},
            {"the statistics open", Kind::Wait, "LayerStatictis"},
            {"the statistics closed", Kind::Tap, "LayerStatictis", "backBtn"},
            {"the settings", Kind::Tap, "LayerSelectLevel", "settingBtn"},
            {"the settings open", Kind::Wait, "LayerSetting"},
            {"the settings closed", Kind::Tap, "LayerSetting", "closeBtn"},
            {"the level map at the end", Kind::Hold, nullptr, nullptr, nullptr, 60},
        };
        return steps;
    }

    Status run(const Step& s) {
        switch (s.kind) {
            case Kind::Wait:
                if (sceneChild(s.a)) return Status::Done;
                why = std::string("no ") + s.a;
                return Status::Waiting;
            case Kind::Hold:
                return waited >= s.limit ? Status::Done : Status::Waiting;
            case Kind::Tap:
                return tap(s);
            case Kind::Go:
                return go(s);
            case Kind::Talk:
                return talk(s);
            case Kind::Battle:
                return battle(s);
        }
        return Status::Waiting;
    }

    // A tap takes three frames: the touch's beginning, its end, and one for the handler's effects.
    Status tap(const Step& s) {
        const TapResult result = tapNode(s.a, s.b, s.c);
        if (result == TapResult::Missing && s.optional && waited >= s.limit) return Status::Done;
        return result == TapResult::Tapped ? Status::Done : Status::Waiting;
    }

    enum class TapResult { Missing, Pressing, Tapped };
    // One tap on the node found by the names: the touch's beginning once the screen has come in and held
    // a moment (as a person would), its end on the next frame, and a frame for the handler's effects.
    TapResult tapNode(const char* a, const char* b, const char* c = nullptr) {
        return tapOn(tapPhase == 0 ? find({a, b, c}) : nullptr);
    }
    TapResult tapOn(eng::Node* node) {
        if (tapPhase == 1) {
            lift();
            tapPhase = 2;
            lastAction = now;
            return TapResult::Pressing;
        }
        if (tapPhase == 2) {
            tapPhase = 0;
            return TapResult::Tapped;
        }
        if (!node) return TapResult::Missing;
        if (now - std::max(sceneSince, lastAction) < kTapSettleFrames) return TapResult::Pressing;
        takePicture();
        touch(eng::TestDriver::worldCentre(node));
        tapPhase = 1;
        return TapResult::Pressing;
    }

    // Each record of the conversation: its button when it has one, else a tap on the box.
    Status talk(const Step& s) {
        auto* map = dynamic_cast<LayerSelectLevel*>(sceneChild("LayerSelectLevel"));
        const bool showing = map && map->isConversationShowing();
        if (tapPhase != 0 || showing) {
            talked = true;
            eng::Node* target = nullptr;
            if (tapPhase == 0 && map->conversation) {
                eng::Node* button = below(map->conversation, "boardButton");
                target = button ? below(button, "button") : nullptr;
                if (!target) target = below(map->conversation, "board");
            }
            tapOn(target);
            return Status::Waiting;
        }
        return talked || waited >= s.limit ? Status::Done : Status::Waiting;
    }

    // The briefing's go: its button when it has one, else its handler as the button calls it.
    Status go(const Step& s) {
        if (tapPhase != 0 || find({s.a, "goBtn", nullptr}))
            return tapNode(s.a, "goBtn") == TapResult::Tapped ? Status::Done : Status::Waiting;
        eng::Node* holder = sceneChild(s.a);
        auto* briefing =
            holder ? dynamic_cast<LayerMissionInfo*>(holder->getName() == "LayerMissionInfo"
                                                         ? holder
                                                         : holder->getChildByName("LayerMissionInfo"))
                   : nullptr;
        if (!briefing) {
            why = std::string("no briefing in ") + s.a;
            return Status::Waiting;
        }
        takePicture();
        say("road: the briefing has no go button; go as the button does");
        briefing->goBtnCallBack();
        lastAction = now;
        return Status::Done;
    }

    // Phases: 0 start, 1 playing, 2 a battle to win was lost: replay from the game-over screen, 3 its
    // briefing's go, 4 the win screen's count-up and its reward video, 5 the reward arriving.
    Status battle(const Step& s) {
        if (phase == 0) {
            player = AutoPlayer();
            // Never fires to lose. To win, stops a little further from the street's end and fights from
            // there the zombies that reach a villager or a house far behind him.
            player.fightRange = s.want ? kWinFightRange : 0;
            if (s.want) player.endMargin = kWinEndMargin;
            quiet = walkBack = 0;
            phase = 1;
        }
        if (phase == 1) {
            if (waited % kBattlePictureFrames == 120) takePicture();
            if (s.want && patrol()) return Status::Waiting;
            player.step();
            if (!player.isDone()) {
                why = "the battle was not decided";
                return Status::Waiting;
            }
            player.releaseAll();
            const bool won = player.result() == AutoPlayer::Result::Won;
            say(std::string("frame ") + std::to_string(now) + ": battle " + (won ? "won" : "lost") +
                "; saved: " + savedSummary());
            if (won == s.want) {
                if (!s.video) return Status::Done;
                phase = 4;
                holdUntil = waited + kCountUpFrames;
                return Status::Waiting;
            }
            if (won || ++tries >= kTries) {
                wrongEnd = true;
                end(std::string("road ends at ") + s.what + ": the battle was " + (won ? "won" : "lost"));
                return Status::Waiting;
            }
            say("road: replayed, as a player would");
            phase = 2;
        }
        if (phase == 2) {
            if (tapNode("LayerGameOver", "replayBtn") == TapResult::Tapped) phase = 3;
            return Status::Waiting;
        }
        if (phase == 3) {
            if (!sceneChild("LayerGameOver") && go({s.what, Kind::Go, "LayerGamePlay"}) == Status::Done)
                phase = 0;
            return Status::Waiting;
        }
        if (phase == 4) {
            if (waited >= holdUntil && tapNode("LayerWinGame", "btn_watch") == TapResult::Tapped) {
                phase = 5;
                holdUntil = waited + kRewardFrames;
            }
            return Status::Waiting;
        }
        if (waited < holdUntil) return Status::Waiting;
        say(std::string("frame ") + std::to_string(now) + ": reward video watched; saved: " + savedSummary());
        return Status::Done;
    }

    // The scripted player fights what comes and stops at the street's end. When nothing has come for a
    // while and the battle goes on, the road walks the hero back along the street, firing, for a few
    // seconds (the spawn areas behind him fill again), then lets the player take over afresh. True while
    // walking back.
    bool patrol() {
        LayerGamePlay* battle = LayerGamePlay::current();
        MainGame* game = battle ? battle->game : nullptr;
        ControlNode* control = battle ? battle->control : nullptr;
        if (!game || !control || !control->getLeftMove() || !control->getFireButton() || game->ended ||
            !game->started || !game->player || !game->player->node) {
            quiet = 0;
            return false;
        }
        if (walkBack > 0) {
            --walkBack;
            // One shot per press, as the player fires.
            if (walkBack % 12 == 11) eng::TestDriver().touchBegan(fireAt, kTouch + 1);
            if (walkBack % 12 == 1) eng::TestDriver().touchEnded(fireAt, kTouch + 1);
            if (walkBack == 0) {
                lift();
                player = AutoPlayer();
                quiet = 0;
            }
            return walkBack > 0;
        }
        bool standing = false;
        for (Enemy* zombie : game->zombies) standing = standing || (zombie->node && zombie->hp > 0);
        for (Boss* boss : game->bosses) standing = standing || (boss->node && boss->hp > 0 && boss->active);
        quiet = standing || sceneChild("LayerPause") ? 0 : quiet + 1;
        if (quiet < kQuietFrames) return false;
        player.releaseAll();
        touch(eng::TestDriver::worldCentre(control->getLeftMove()));
        fireAt = eng::TestDriver::worldCentre(control->getFireButton());
        walkBack = kWalkBackFrames;
        return true;
    }

    // ---- finding widgets ----
    static eng::Node* sceneChild(const char* name) {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        return scene && name ? scene->getChildByName(name) : nullptr;
    }

    // The names in turn, each found below the node before ("a|b": either; "text:T": a text showing T;
    // "..": the parent; "../x": x below the parent); the first is a child of the running scene. Only
    // nodes shown count, and a button must be enabled.
    eng::Node* find(std::initializer_list<const char*> names) {
        eng::Node* node = nullptr;
        bool first = true;
        for (const char* name : names) {
            if (!name) break;
            std::string token = name;
            if (first) {
                node = sceneChild(name);
                first = false;
                if (!node) {
                    why = std::string("no ") + token;
                    return nullptr;
                }
                continue;
            }
            if (token.compare(0, 2, "..") == 0) {
                node = node->getParent();
                token = token.size() > 3 ? token.substr(3) : "";
                if (!node) return nullptr;
                if (token.empty()) continue;
            }
            eng::Node* found = nullptr;
            std::size_t start = 0;
            while (!found && start <= token.size()) {
                const std::size_t bar = std::min(token.find('|', start), token.size());
                found = below(node, token.substr(start, bar - start));
                start = bar + 1;
            }
            if (!found) {
                why = "no " + token + " shown";
                return nullptr;
            }
            node = found;
        }
        auto* button = dynamic_cast<eng::ui::Button*>(node);
        if (node && (!node->isVisibleInTree() || (button && !button->isEnabled()))) {
            why = std::string(node->getName()) + " not ready";
            return nullptr;
        }
        return node;
    }

    static eng::Node* below(eng::Node* root, const std::string& name) {
        for (eng::Node* child : root->getChildren()) {
            if (!child->isVisible()) continue;
            if (name.compare(0, 5, "text:") == 0) {
                auto* text = dynamic_cast<eng::ui::Text*>(child);
                if (text && text->getString() == name.substr(5)) return child;
            } else if (child->getName() == name) {
                // A disabled button is passed over for the next of its name (the claimable row).
                auto* button = dynamic_cast<eng::ui::Button*>(child);
                if (!button || button->isEnabled()) return child;
            }
            if (eng::Node* found = below(child, name)) return found;
        }
        return nullptr;
    }

    // ---- pictures ----
    // One picture of each screen: once its scene has held for a while, and before each tap.
    void notePicture() {
        const std::string scene = eng::describeRunningScene();
        if (scene != lastScene) {
            lastScene = scene;
            sceneSince = now;
            pictured = false;
        } else if (!pictured && now - sceneSince == kSettleFrames) {
            takePicture();
        }
    }

    void takePicture() {
        if (shotsDir.empty() || pictured) return;
        pictured = true;
        std::string name = lastScene;
        const std::size_t open = name.find('[');
        if (open != std::string::npos) name = name.substr(open + 1);
        std::string slug;
        for (char c : name) {
            if (std::isalnum(static_cast<unsigned char>(c))) slug += c;
            if (c == ',') slug += '+';
        }
        char file[64];
        std::snprintf(file, sizeof file, "%02zu-", shot.size() + 1);
        const std::string path = shotsDir + file + (slug.empty() ? "screen" : slug) + ".png";
        eng::Image* image = eng::utils::captureScreenImage();
        if (!image || !image->saveToFile(path)) {
            say("road: cannot write " + path);
            return;
        }
        shot.push_back(path);
        thumbs.emplace_back();
        shrink(*image, thumbs.back());
    }

    static constexpr int kThumbW = 320, kThumbH = 180, kColumns = 4, kGap = 8;

    // A quarter-size copy (each thumbnail pixel the mean of the block it covers).
    static void shrink(const eng::Image& image, std::vector<unsigned char>& rgb) {
        rgb.assign(static_cast<std::size_t>(kThumbW) * kThumbH * 3, 0);
        const int w = image.getWidth(), h = image.getHeight();
        if (w <= 0 || h <= 0) return;
        const auto& px = image.getData();
        for (int y = 0; y < kThumbH; ++y) {
            for (int x = 0; x < kThumbW; ++x) {
                const int x0 = x * w / kThumbW, x1 = std::max(x0 + 1, (x + 1) * w / kThumbW);
                const int y0 = y * h / kThumbH, y1 = std::max(y0 + 1, (y + 1) * h / kThumbH);
                unsigned long sum[3] = {0, 0, 0}, n = 0;
                for (int yy = y0; yy < y1; ++yy) {
                    for (int xx = x0; xx < x1; ++xx, ++n) {
                        const std::size_t at = (static_cast<std::size_t>(yy) * w + xx) * 4;
                        for (int c = 0; c < 3; ++c) sum[c] += px[at + c];
                    }
                }
                for (int c = 0; c < 3; ++c)
                    rgb[(static_cast<std::size_t>(y) * kThumbW + x) * 3 + c] =
                        static_cast<unsigned char>(sum[c] / n);
            }
        }
    }

public:
    // Writes "contact-sheet.png" into the picture folder: every picture taken, in order, four to a row.
    // The path, or "" when there is nothing to write or the write failed.
    std::string writeContactSheet() {
        if (shotsDir.empty() || thumbs.empty()) return "";
        const int rows = static_cast<int>((thumbs.size() + kColumns - 1) / kColumns);
        const int w = kColumns * kThumbW + (kColumns + 1) * kGap, h = rows * kThumbH + (rows + 1) * kGap;
        std::vector<unsigned char> sheet(static_cast<std::size_t>(w) * h * 4, 0);
        for (std::size_t i = 0; i < sheet.size(); i += 4) {
            sheet[i] = sheet[i + 1] = sheet[i + 2] = 40;
            sheet[i + 3] = 255;
        }
        for (std::size_t t = 0; t < thumbs.size(); ++t) {
            const int left = kGap + static_cast<int>(t % kColumns) * (kThumbW + kGap);
            const int top = kGap + static_cast<int>(t / kColumns) * (kThumbH + kGap);
            for (int y = 0; y < kThumbH; ++y) {
                for (int x = 0; x < kThumbW; ++x) {
                    const std::size_t to = (static_cast<std::size_t>(top + y) * w + left + x) * 4;
                    const std::size_t from = (static_cast<std::size_t>(y) * kThumbW + x) * 3;
                    for (int c = 0; c < 3; ++c) sheet[to + c] = thumbs[t][from + c];
                }
            }
        }
        eng::Image image;
        const std::string path = shotsDir + "contact-sheet.png";
        if (!image.initWithRawData(sheet.data(), sheet.size(), w, h) || !image.saveToFile(path)) return "";
        return path;
    }

private:
    void say(const std::string& line) {
        said.push_back(line);
        if (out) out(line);
    }
    void touch(const eng::Vec2& point) {
        tapPoint = point;
        touching = true;
        eng::TestDriver().touchBegan(point, kTouch);
    }
    void lift() {
        if (touching) eng::TestDriver().touchEnded(tapPoint, kTouch);
        touching = false;
    }
    void end(const std::string& line) {
        over = true;
        lift();
        player.releaseAll();
        say(std::string("frame ") + std::to_string(now) + ": " + line);
    }

    static constexpr int kTouch = 9;
    static constexpr int kQuietFrames = 300;
    static constexpr int kWalkBackFrames = 120;
    static constexpr float kWinFightRange = 900;
    static constexpr float kWinEndMargin = 600;
    static constexpr int kTries = 8;                      // plays of a battle to win
    static constexpr int kBattlePictureFrames = 1 << 30;  // one picture early in each battle
    static constexpr int kCountUpFrames = 300;
    static constexpr int kRewardFrames = 30;  // the host's reply and the reward
    static constexpr unsigned long long kSettleFrames = 45;
    static constexpr unsigned long long kTapSettleFrames = 40;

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
