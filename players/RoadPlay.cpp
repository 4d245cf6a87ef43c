// The road's steps and how each is played; the class and its interface are in RoadPlay.h.
#include "players/RoadPlay.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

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
#include "engine/actions/ActionManager.h"
#include "engine/actions/RepeatForever.h"
#include "engine/designer/Timeline.h"
#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/sprites/Image.h"
#include "engine/testing/SceneDescription.h"
#include "engine/testing/TestDriver.h"
#include "engine/text/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/LayerCredit.h"
#include "screens/LayerMissionInfo.h"
#include "screens/LayerMoreGame.h"
#include "screens/LayerQuestion.h"
#include "screens/LayerSelectLevel.h"

namespace {

// Finger id of the road's own taps. patrol() fires with the next id, 10, so that it can hold the
// move button with this one at the same time.
constexpr int kTouch = 9;
constexpr int kQuietFrames = 300;
constexpr int kWalkBackFrames = 120;
constexpr float kWinFightRange = 900;
constexpr float kWinEndMargin = 600;
constexpr int kTries = 8;                      // plays of a battle to win
// Far above any step's limit (the longest is 60 * 1200 = 72000), so the remainder battle() tests
// equals the step's frame count and the picture comes once, at frame 120 of the step. A replay
// within the step does not start the count again.
constexpr int kBattlePictureFrames = 1 << 30;  // one picture early in each battle
constexpr int kCountUpFrames = 300;
constexpr int kRewardFrames = 30;                    // the host's reply and the reward
constexpr unsigned long long kSettleFrames = 45;     // the least a screen holds before its picture
constexpr unsigned long long kTapSettleFrames = 40;  // the least a screen holds before a tap
// The longest a screen takes to settle; less than a tap step waits, so that a screen that never rests is
// still pictured and tapped.
constexpr unsigned long long kSettleMost = 480;
// With these sizes a cell is 320 by 204 with its caption, and the sheet is 4 * 320 + 5 * 8 = 1320
// pixels wide.
constexpr int kThumbW = 320, kThumbH = 180, kColumns = 4, kGap = 8;
constexpr int kCaptionH = 24;
constexpr float kCaptionSize = 15;

// The child of the running scene by that name, or else (a screen added without a name: the menu) by its
// class; or none.
eng::Node* sceneChild(const char* name) {
    // Visibility is not looked at here: a hidden child still counts as present for the Wait and
    // Gone steps. find() makes the visibility check itself before a tap.
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene || !name) return nullptr;
    if (eng::Node* named = scene->getChildByName(name)) return named;
    for (eng::Node* child : scene->getChildren()) {
        if (eng::className(*child) == name) return child;
    }
    return nullptr;
}

bool isScreen(const eng::Node& node) {
    return node.isVisible() && eng::className(node).compare(0, 5, "Layer") == 0;
}

// An action that will end by itself: a clip playing once, or any finite action not done yet (an endless
// repeat and a looped clip never end).
bool endsByItself(const eng::Action& action) {
    // A clip is judged by its own playing and loop flags and never reaches the isDone() test
    // below.
    if (const auto* clip = dynamic_cast<const eng::Timeline*>(&action))
        return clip->isPlaying() && !clip->isLoop();
    if (dynamic_cast<const eng::RepeatForever*>(&action)) return false;
    return !action.isDone();
}

// Searches depth first, each child before its own children, and returns the first match; the root
// itself is not tested. A hidden child is skipped with all that is under it. A name such as
// "text:AK" matches a Text node whose string is exactly "AK" instead of a node's name.
eng::Node* below(eng::Node* root, const std::string& name) {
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
        // Reached also for a disabled button of the right name, so that its children are still
        // searched.
        if (eng::Node* found = below(child, name)) return found;
    }
    return nullptr;
}

// A quarter-size copy (each thumbnail pixel the mean of the block it covers).
void shrink(const eng::Image& image, std::vector<unsigned char>& rgb) {
    // Filled before the size check, so an empty image still gives a full-size black thumbnail that
    // writeContactSheet() can read without a bounds check.
    rgb.assign(static_cast<std::size_t>(kThumbW) * kThumbH * 3, 0);
    const int w = image.getWidth(), h = image.getHeight();
    if (w <= 0 || h <= 0) return;
    const auto& px = image.getData();
    for (int y = 0; y < kThumbH; ++y) {
        for (int x = 0; x < kThumbW; ++x) {
            // The block of source columns under thumbnail column x: with an image 1280 wide, x = 1
            // covers columns 4 to 7. The max keeps the block at least one pixel wide when the
            // image is smaller than the thumbnail, so n below is never zero; x0 stays under w, so
            // the block never runs past the row.
            const int x0 = x * w / kThumbW, x1 = std::max(x0 + 1, (x + 1) * w / kThumbW);
            const int y0 = y * h / kThumbH, y1 = std::max(y0 + 1, (y + 1) * h / kThumbH);
            unsigned long sum[3] = {0, 0, 0}, n = 0;
            for (int yy = y0; yy < y1; ++yy) {
                for (int xx = x0; xx < x1; ++xx, ++n) {
                    // The source has four bytes a pixel; the loop below takes the first three and
                    // leaves alpha out.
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

// The caption in the engine's default font, light on the sheet's grey, in the strip of the sheet's RGBA
// pixels below a thumbnail (cut at the thumbnail's width).
void drawCaption(std::vector<unsigned char>& sheet, int sheetW, int left, int top, const std::string& text) {
    eng::TextLayout layout;
    // Four pixels narrower than the thumbnail: the text is drawn from left + 2, which leaves a
    // margin of two on both sides.
    layout.area = eng::Size(kThumbW - 4, kCaptionH);
    layout.vAlign = eng::TextVAlignment::CENTER;
    const eng::TextMask mask = eng::Font::getDefault()->rasterize(text, kCaptionSize, layout);
    // Both loops are cut to the strip, so that a mask larger than the layout area cannot write
    // into the next cell.
    for (int y = 0; y < std::min(mask.height, kCaptionH); ++y) {
        for (int x = 0; x < std::min(mask.width, kThumbW - 4); ++x) {
            const unsigned cover = mask.at(x, y);
            if (cover == 0) continue;
            const std::size_t at = (static_cast<std::size_t>(top + y) * sheetW + left + 2 + x) * 4;
            for (int c = 0; c < 3; ++c) {
                const unsigned under = sheet[at + c];
                // Blends towards 235 by the mask's cover: on the sheet's 40, full cover gives 235
                // and cover 128 gives 40 + 195 * 128 / 255 = 137. The arithmetic is unsigned, so
                // the ground must not be lighter than 235.
                sheet[at + c] = static_cast<unsigned char>(under + (235 - under) * cover / 255);
            }
        }
    }
}

}  // namespace

RoadPlay::RoadPlay(std::string picturesDir, Print print)
    : shotsDir(std::move(picturesDir)), out(std::move(print)) {
    if (shotsDir.empty()) return;
    // Later paths are made by plain joining of folder and file name, so the slash must be there.
    if (shotsDir.back() != '/') shotsDir += '/';
    std::error_code error;
    std::filesystem::create_directories(shotsDir, error);
    folderMade = !error && std::filesystem::is_directory(shotsDir, error);
    // A folder that cannot be made does not stop the road: it is noted in `failed`, and
    // takePicture() and writeContactSheet() then do nothing.
    if (!folderMade) {
        const std::string why = error ? error.message() : "not a folder";
        eng::logError("road: cannot make the picture folder %s: %s", shotsDir.c_str(), why.c_str());
        failed.push_back(shotsDir + " (the picture folder: " + why + ")");
    }
}

// Plays one frame of the current step and returns whether the road goes on. The frame number must
// not go down between calls, since the waiting times are unsigned differences from it. `waited` is
// 1 in a step's first run and can reach limit + 1 before the step is given up.
bool RoadPlay::step(unsigned long long frame) {
    now = frame;
    // Comes before the step is run, because it updates `sceneSince`, from which readyToTouch()
    // tells whether the screen has been up long enough. It also runs after the road has ended, so
    // the last screen can still get its picture.
    notePicture();
    if (over) return false;
    const Step& s = road()[index];
    if (waited == 0) say("road: " + std::string(s.what));
    ++waited;
    const Status status = run(s);
    if (status == Status::Waiting && waited > s.limit) {
        // `why` holds the last reason that find() or a step noted, so the closing line tells what
        // was being waited for.
        end(std::string("road ends before ") + s.what + ": " + (why.empty() ? "nothing came" : why));
        return false;
    }
    if (status == Status::Done) {
        // Forced, so the picture is taken even if this screen has been pictured before.
        if (s.picture) takePicture(true);
        ++index;
        waited = 0;
        // These counters are shared by the different kinds of step; each step must start with them
        // at zero, or it would begin in the middle of a tap or a battle.
        phase = tapPhase = tries = 0;
        talked = false;
        why.clear();
        if (index == road().size()) {
            // Set before end(), which otherwise would record the line as the reason the road
            // stopped.
            completed = true;
            end("road: done; saved: " + savedSummary());
        }
    }
    return !over;
}

// The most frames the road can take, as a bound for the caller's loop: a step with limit 60 can be
// run 61 times before step() gives it up.
long RoadPlay::longestRoad() {
    long total = 0;
    for (const Step& s : road()) total += s.limit + 1;
    return total;
}

RoadPlay::Print RoadPlay::defaultPrint() {
    return [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        // Flushed after each line because output to a pipe or file is otherwise held back in a
        // buffer and would be lost in a crash.
        std::fflush(stdout);
    };
}

std::string RoadPlay::savedSummary() {
    char line[256];
    // The format expects an int for each value; a loader that returned another type would need its
    // own specifier here.
    std::snprintf(line, sizeof line,
                  "coins %d, money %d, stars %d, levels done %d, level %d, kills %d, deaths %d, bullets %d, "
                  "score %d",
                  SaveLoadData::loadTotalCoin(0), SaveLoadData::loadTotalMoney(0),
                  SaveLoadData::loadTotalStar(0), SaveLoadData::loadTotalLevelComplete(0),
                  SaveLoadData::loadcurrentLevel(0), SaveLoadData::loadTotalEnemyKilled(0),
                  SaveLoadData::loadTotalPlayerDead(0), SaveLoadData::loadNumberBullet(0),
                  SaveLoadData::loadTotalScore(0));
    return line;
}

// Lays the thumbnails out in the order they were taken and returns the path of the saved sheet, or
// an empty string when there is nothing to lay out or the saving fails.
std::string RoadPlay::writeContactSheet() {
    if (!folderMade || thumbs.empty()) return "";
    // Rounds up so that a part-filled row is counted: 9 thumbnails give (9 + 3) / 4 = 3 rows.
    const int rows = static_cast<int>((thumbs.size() + kColumns - 1) / kColumns);
    const int cellH = kThumbH + kCaptionH;
    const int w = kColumns * kThumbW + (kColumns + 1) * kGap, h = rows * cellH + (rows + 1) * kGap;
    std::vector<unsigned char> sheet(static_cast<std::size_t>(w) * h * 4, 0);
    for (std::size_t i = 0; i < sheet.size(); i += 4) {
        sheet[i] = sheet[i + 1] = sheet[i + 2] = 40;
        sheet[i + 3] = 255;
    }
    for (std::size_t t = 0; t < thumbs.size(); ++t) {
        // Row and column come from the index: t = 5 is column 1, row 1, so left is 8 + 328 = 336
        // and top is 8 + 212 = 220.
        const int left = kGap + static_cast<int>(t % kColumns) * (kThumbW + kGap);
        const int top = kGap + static_cast<int>(t / kColumns) * (cellH + kGap);
        for (int y = 0; y < kThumbH; ++y) {
            for (int x = 0; x < kThumbW; ++x) {
                const std::size_t to = (static_cast<std::size_t>(top + y) * w + left + x) * 4;
                const std::size_t from = (static_cast<std::size_t>(y) * kThumbW + x) * 3;
                // Copies three bytes from the RGB thumbnail into the four-byte pixel; alpha keeps
                // the 255 set above.
                for (int c = 0; c < 3; ++c) sheet[to + c] = thumbs[t][from + c];
            }
        }
        drawCaption(sheet, w, left, top + kThumbH, captioned[t]);
    }
    eng::Image image;
    const std::string path = shotsDir + "contact-sheet.png";
    if (!image.initWithRawData(sheet.data(), sheet.size(), w, h) || !image.saveToFile(path)) {
        failPicture(path);
        return "";
    }
    return path;
}

const std::vector<RoadPlay::Step>& RoadPlay::road() {
    // Built once and kept, so the reference step() takes to an entry stays valid. The order
    // matters: a tap needs the screen that the steps before it opened. The texts after the kind
    // are the path find() follows. After the limit come, by place, the battle result wanted, the
    // reward video, whether a missing target may be passed over, and the forced picture.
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
        {"the first boost slot", Kind::Tap, "LayerMissionInfo", "bootsBoard", "bgitem1"},
        {"the boost picker", Kind::Wait, "LayerSelectBoost"},
        {"the boost picker closed", Kind::Tap, "LayerSelectBoost", "closeBtn"},
        {"the bullet packs", Kind::Tap, "LayerMissionInfo", "bulletBoard", "image"},
        {"the bullet packs open", Kind::Wait, "LayerBuyBullet"},
        {"the bullet packs closed", Kind::Tap, "LayerBuyBullet", "closeBtn"},
        {"the second gun slot", Kind::Tap, "LayerMissionInfo", "weaponBoard", "bgitem2"},
        {"the gun picker", Kind::Wait, "LayerSelectWeapon"},
        {"the AK bought", Kind::Tap, "LayerSelectWeapon", "text:AK", "../buyBtn"},
        {"the not-enough-funds offer closed", Kind::Tap, "LayerNotEnoughCoin", "closeBtn", nullptr, 60, true,
         false, true},
        {"the shotgun chosen", Kind::Tap, "LayerSelectWeapon", "text:Shotgun", ".."},
        {"the briefing's go", Kind::Go, "LayerMissionInfo"},
        {"the battle of level 2", Kind::Wait, "LayerGamePlay", nullptr, nullptr, 120},
        {"the pause", Kind::Tap, "LayerGamePlay", "pauseBtn"},
        {"the pause screen", Kind::Wait, "LayerPause"},
        {"the pause's restart", Kind::Tap, "LayerPause", "replayBtn"},
        {"the restart dialog", Kind::Wait, "LayerQuestion"},
        {"the restart answered no", Kind::Tap, "LayerQuestion", "noBtn"},
        {"the restart dialog closed", Kind::Gone, "LayerQuestion"},
        {"the pause's way to the level map", Kind::Tap, "LayerPause", "menuBtn"},
        {"the quit-to-map dialog", Kind::Wait, "LayerQuestion"},
        {"the quit answered no", Kind::Tap, "LayerQuestion", "noBtn"},
        {"the quit-to-map dialog closed", Kind::Gone, "LayerQuestion"},
        {"the pause's continue", Kind::Tap, "LayerPause", "continueBtn"},
        {"the pause closed", Kind::Gone, "LayerPause"},
        {"level 2 lost", Kind::Battle, nullptr, nullptr, nullptr, 60 * 240, false},
        {"the game-over screen", Kind::Hold, nullptr, nullptr, nullptr, 120},
        {"the replay", Kind::Tap, "LayerGameOver", "replayBtn"},
        {"the briefing inside the battle", Kind::Go, "LayerGamePlay"},
        {"level 2 won with the reward video", Kind::Battle, nullptr, nullptr, nullptr, 60 * 1200, true, true},
        {"the win screen's way to the level map after level 2", Kind::Tap, "LayerWinGame", "menuBtn"},
        {"the level map after level 2", Kind::Wait, "LayerSelectLevel"},
        {"the level map settled", Kind::Hold, nullptr, nullptr, nullptr, 240},
        {"the unlock conversation of level 3", Kind::Talk, nullptr, nullptr, nullptr, 480},
        {"the menu", Kind::Tap, "LayerSelectLevel", "backBtn"},
        {"the menu open", Kind::Wait, "LayerMenu"},
        {"the menu's play", Kind::Tap, "LayerMenu", "playbtn"},
        {"the level map from the menu", Kind::Wait, "LayerSelectLevel"},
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
        {"the settings' reset", Kind::Tap, "LayerSetting", "resetBtn"},
        {"the reset dialog", Kind::Wait, "LayerQuestion"},
        {"the reset answered no", Kind::Tap, "LayerQuestion", "noBtn"},
        {"the reset dialog closed", Kind::Gone, "LayerQuestion"},
        {"the settings closed", Kind::Tap, "LayerSetting", "closeBtn"},
        {"the gifts", Kind::Tap, "LayerSelectLevel", "moreGameBtn"},
        {"the gifts open", Kind::Wait, "LayerGift"},
        {"the gifts closed", Kind::Tap, "LayerGift", "closeBtn"},
        {"the credit, which no button opens", Kind::Open, "LayerCredit"},
        {"the credit closed", Kind::Tap, "LayerCredit", "backBtn"},
        {"the more games, which no button opens", Kind::Open, "LayerMoreGame"},
        {"the more games closed", Kind::Tap, "LayerMoreGame", "backBtn"},
        {"the level map at the end", Kind::Hold, nullptr, nullptr, nullptr, 60},
    };
    return steps;
}

RoadPlay::Status RoadPlay::run(const Step& s) {
    switch (s.kind) {
        case Kind::Wait:
            // Being in the scene is enough; whether the screen has come to rest is left to the tap
            // that follows.
            if (sceneChild(s.a)) return Status::Done;
            why = std::string("no ") + s.a;
            return Status::Waiting;
        case Kind::Hold:
            // The limit is the length of the hold here, so a Hold step never times out: with 60 it
            // is done in its 60th run.
            return waited >= s.limit ? Status::Done : Status::Waiting;
        case Kind::Tap:
            return tap(s);
        case Kind::Go:
            return go(s);
        case Kind::Talk:
            return talk(s);
        case Kind::Battle:
            return battle(s);
        case Kind::Open:
            return open(s);
        case Kind::Gone:
            if (!sceneChild(s.a)) return Status::Done;
            why = std::string(s.a) + " still open";
            return Status::Waiting;
    }
    // Reached only for a kind without a case above; such a step waits out its limit and then ends
    // the road.
    return Status::Waiting;
}

RoadPlay::Status RoadPlay::tap(const Step& s) {
    const TapResult result = tapNode(s.a, s.b, s.c);
    // An optional target that has not shown by the limit lets the road go on, as with the
    // not-enough-funds offer, which may not come. This must be tested at the limit itself, one
    // frame before step() would end the road.
    if (result == TapResult::Missing && s.optional && waited >= s.limit) return Status::Done;
    return result == TapResult::Tapped ? Status::Done : Status::Waiting;
}

RoadPlay::TapResult RoadPlay::tapNode(const char* a, const char* b, const char* c) {
    // The node is looked up only before the press. Once a press is under way it is finished
    // without the node, which the press may have hidden or removed.
    return tapOn(tapPhase == 0 ? find({a, b, c}) : nullptr);
}

// A tap takes three calls, one a frame: press, lift, then Tapped. The caller must keep calling
// until Tapped comes. With the press at frame 100, the lift is at 101 and Tapped is returned at
// 102.
RoadPlay::TapResult RoadPlay::tapOn(eng::Node* node) {
    if (tapPhase == 1) {
        lift();
        tapPhase = 2;
        // The settling time runs from the lift: after a lift at frame 101 the next touch comes at
        // 141 at the earliest.
        lastAction = now;
        return TapResult::Pressing;
    }
    if (tapPhase == 2) {
        tapPhase = 0;
        return TapResult::Tapped;
    }
    if (!node) return TapResult::Missing;
    if (!readyToTouch()) {
        why = node->getName() + " shown, its screen not settled";
        return TapResult::Pressing;
    }
    // Taken before the press, since the press may change or close the screen.
    takePicture();
    touch(eng::TestDriver::worldCentre(node));
    tapPhase = 1;
    return TapResult::Pressing;
}

// Taps the level map's conversation on until it is gone. Done when a conversation was seen and has
// closed, or when none has shown by the limit; one that is still showing past the limit ends the
// road.
RoadPlay::Status RoadPlay::talk(const Step& s) {
    auto* map = dynamic_cast<LayerSelectLevel*>(sceneChild("LayerSelectLevel"));
    const bool showing = map && map->isConversationShowing();
    // A tap under way is finished even if its press closed the conversation, so that the finger is
    // lifted. When `tapPhase` is 0 this branch means `showing`, so `map` is not null below.
    if (tapPhase != 0 || showing) {
        talked = true;
        eng::Node* target = nullptr;
        if (tapPhase == 0 && map->conversation) {
            // A visible answer button goes first; the board itself is tapped when there is none.
            // With neither, tapOn() gets no node and the step tries again in the next frame.
            eng::Node* button = below(map->conversation, "boardButton");
            target = button ? below(button, "button") : nullptr;
            if (!target) target = below(map->conversation, "board");
        }
        tapOn(target);
        return Status::Waiting;
    }
    return talked || waited >= s.limit ? Status::Done : Status::Waiting;
}

// Leaves the briefing by its go button, or, when find() gives none that is ready, by calling what
// the button calls.
RoadPlay::Status RoadPlay::go(const Step& s) {
    // `tapPhase` is tested first so that a tap already begun is carried through after the button
    // has gone.
    if (tapPhase != 0 || find({s.a, "goBtn", nullptr}))
        return tapNode(s.a, "goBtn") == TapResult::Tapped ? Status::Done : Status::Waiting;
    eng::Node* holder = sceneChild(s.a);
    // The briefing is either a screen of its own or a child of the battle when a level is
    // replayed, so both places are tried.
    auto* briefing = holder
                         ? dynamic_cast<LayerMissionInfo*>(holder->getName() == "LayerMissionInfo"
                                                               ? holder
                                                               : holder->getChildByName("LayerMissionInfo"))
                         : nullptr;
    if (!briefing) {
        why = std::string("no briefing in ") + s.a;
        return Status::Waiting;
    }
    if (!readyToTouch()) return Status::Waiting;
    takePicture();
    say("road: the briefing has no go button; go as the button does");
    briefing->goBtnCallBack();
    // The direct call counts as a touch, so the next one waits for the screen to settle just as
    // after a tap.
    lastAction = now;
    return Status::Done;
}

// Adds one of two known panels to the scene directly. Another name waits out the step's limit and
// ends the road, with `why` naming the panel.
RoadPlay::Status RoadPlay::open(const Step& s) {
    const std::string name = s.a;
    if (name != LayerCredit::kPlace.name && name != LayerMoreGame::kPlace.name) {
        why = "no panel " + name + " to open";
        return Status::Waiting;
    }
    if (!readyToTouch()) return Status::Waiting;
    takePicture();
    if (name == LayerCredit::kPlace.name) {
        if (LayerCredit* credit = LayerCredit::create()) credit->addToCurrentScene();
    } else if (LayerMoreGame* more = LayerMoreGame::create()) {
        more->addToCurrentScene();
    }
    lastAction = now;
    return Status::Done;
}

// Moves through phases: 0 sets up the player, 1 plays, 2 taps replay after an unwanted loss, 3
// passes the briefing and returns to 0. A win with the video goes on from 1 to 4, which waits for
// the count-up and taps the video button, and 5, which waits for the reward. `waited` runs on
// through replays, so the step's limit covers all the tries together.
RoadPlay::Status RoadPlay::battle(const Step& s) {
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
        // While patrol() drives the hero the player is not stepped, so the two never send touches
        // in the same frame. A battle to be lost is not patrolled, as patrol() shoots.
        if (s.want && patrol()) return Status::Waiting;
        player.step();
        if (!player.isDone()) {
            why = "the battle was not decided";
            return Status::Waiting;
        }
        // Held touches are let go before the end screen is tapped.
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
        // `tries` counts the losses: the first seven are replayed and the eighth ends the road. A
        // win where a loss was wanted ends it at once, since the replay goes through the game-over
        // screen.
        if (won || ++tries >= kTries) {
            wrongEnd = true;
            end(std::string("road ends at ") + s.what + ": the battle was " + (won ? "won" : "lost"));
            return Status::Waiting;
        }
        say("road: replayed, as a player would");
        // Runs on into phase 2 in the same frame.
        phase = 2;
    }
    if (phase == 2) {
        if (tapNode("LayerGameOver", "replayBtn") == TapResult::Tapped) phase = 3;
        return Status::Waiting;
    }
    if (phase == 3) {
        // Waits for the game-over screen to leave before looking for the briefing, which sits
        // inside the battle. go() reads only the screen's name from this temporary step. Back at
        // phase 0 the next frame sets up a fresh player.
        if (!sceneChild("LayerGameOver") && go({s.what, Kind::Go, "LayerGamePlay"}) == Status::Done)
            phase = 0;
        return Status::Waiting;
    }
    if (phase == 4) {
        // The time condition stays true once reached, so the tap's three calls run through without
        // a break.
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

// Looks after a street that has gone quiet: after 300 frames with no foe standing, it walks the
// hero left for 120 frames, firing as he goes. Returns true while it has the controls.
bool RoadPlay::patrol() {
    LayerGamePlay* battle = LayerGamePlay::current();
    MainGame* game = battle ? battle->game : nullptr;
    ControlNode* control = battle ? battle->control : nullptr;
    // Outside a running battle, or before its hero and buttons exist, there is nothing to drive,
    // and the quiet count starts again.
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
        // False in the walk's last frame, so the player is stepped again in that same frame.
        return walkBack > 0;
    }
    bool standing = false;
    for (Enemy* zombie : game->zombies) standing = standing || (zombie->node && zombie->hp > 0);
    // A boss that is not active yet does not count as standing, so it does not hold the patrol
    // back.
    for (Boss* boss : game->bosses) standing = standing || (boss->node && boss->hp > 0 && boss->active);
    // The condition covers both tests: a standing foe or an open pause screen sets the count to
    // zero, and otherwise it grows by one.
    quiet = standing || sceneChild("LayerPause") ? 0 : quiet + 1;
    if (quiet < kQuietFrames) return false;
    // The player's own touches must go first, or its hold on the move area would remain beside the
    // one begun here.
    player.releaseAll();
    touch(eng::TestDriver::worldCentre(control->getLeftMove()));
    fireAt = eng::TestDriver::worldCentre(control->getFireButton());
    walkBack = kWalkBackFrames;
    return true;
}

// Follows a path of names from a screen down to a node. "LayerSelectWeapon", "text:AK",
// "../buyBtn" finds the label, goes up to its parent and takes the buyBtn below that. A null name
// ends the path. On most failures `why` is set for the road's closing line.
eng::Node* RoadPlay::find(std::initializer_list<const char*> names) {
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
            // Cuts off "../" and leaves the name after it; a plain ".." leaves nothing, and the
            // path stays at the parent.
            token = token.size() > 3 ? token.substr(3) : "";
            if (!node) return nullptr;
            if (token.empty()) continue;
        }
        eng::Node* found = nullptr;
        std::size_t start = 0;
        // Tries the names between bars in order and stops at the first one shown:
        // "arrow_S|arrow_A" looks for arrow_A only if no arrow_S is found. After the last name
        // `start` passes the token's size and ends the loop.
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
    // Needed although below() skips hidden nodes and disabled buttons: the screen itself may be
    // hidden, and a step up with ".." reaches a parent that was not tested.
    if (node && (!node->isVisibleInTree() || (button && !button->isEnabled()))) {
        why = std::string(node->getName()) + " not ready";
        return nullptr;
    }
    return node;
}

// Restarts the clock whenever the description of the scene changes, and pictures the new state
// once it has held for 45 frames and come to rest.
void RoadPlay::notePicture() {
    const std::string scene = eng::describeRunningScene();
    if (scene != lastScene) {
        lastScene = scene;
        sceneSince = now;
        pictured = false;
    } else if (!pictured && now - sceneSince >= kSettleFrames && restful()) {
        takePicture();
    }
}

bool RoadPlay::readyToTouch() const {
    // Counts from the later of the scene's last change and the last touch: a change at 200 and a
    // lift at 210 allow a touch from 250 on if the screen is at rest, and from 690 on even if it
    // never rests.
    return now - std::max(sceneSince, lastAction) >= kTapSettleFrames && restful();
}

bool RoadPlay::restful() const {
    return now - std::max(sceneSince, lastAction) >= kSettleMost || settled();
}

bool RoadPlay::settled() {
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = director->getRunningScene();
    // During a fade the transition is itself the running scene, so neither screen is ready yet.
    if (!scene || dynamic_cast<eng::TransitionFade*>(scene)) return false;
    if (auto* win = dynamic_cast<LayerWinGame*>(sceneChild(LayerWinGame::kPlace.name))) {
        // The exact comparison means that the count-up must have reached its totals, not merely
        // come near them.
        if (wingame_delay > 0 || win->shownCoins != static_cast<float>(win->earnedCoins) ||
            win->shownScore != static_cast<float>(win->score))
            return false;
    }
    LayerGamePlay* battle = LayerGamePlay::current();
    const eng::Node* street = battle ? battle->game : nullptr;
    const eng::ActionManager* actions = director->getActionManager();
    bool moving = false;
    actions->forEachAction([&](const eng::Action& action, const eng::Node& target) {
        // The walk over the actions cannot be broken off, so once one is found moving the rest are
        // passed over here. Paused targets change nothing on the screen and do not count.
        if (moving || !endsByItself(action) || actions->isTargetPaused(&target)) return;
        // Climbs from the action's target to the scene. What belongs to the battle's street is
        // ignored, as it could keep moving all through a battle, and so is a target that is not
        // under the running scene. With no battle `street` is null and matches nothing.
        for (const eng::Node* node = &target; node; node = node->getParent()) {
            if (node == street) return;
            if (node->getParent() == scene) {
                // A screen's own timers (when it leaves, its sounds) show nothing.
                moving = node != &target;
                return;
            }
        }
    });
    return !moving;
}

// Names the topmost visible screen for captions and picture keys; of two with the same z order the
// later child wins.
std::string RoadPlay::screenName() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    const eng::Node* top = nullptr;
    for (const eng::Node* child : scene ? scene->getChildren() : eng::Vector<eng::Node*>()) {
        if (isScreen(*child) && (!top || child->getLocalZOrder() >= top->getLocalZOrder())) top = child;
    }
    if (!top) return scene ? eng::className(*scene) : "no scene";
    // A screen shown inside another: the briefing inside the battle.
    for (const eng::Node* child : top->getChildren()) {
        if (isScreen(*child)) top = child;
    }
    std::string name = eng::className(*top);
    if (const auto* question = dynamic_cast<const LayerQuestion*>(top)) {
        // The three dialogs share one class; the ending gives each its own picture key and
        // caption.
        switch (question->type) {
            case LayerQuestion::kRestartLevel:
                return name + " (restart)";
            case LayerQuestion::kQuitToMap:
                return name + " (quit to map)";
            case LayerQuestion::kResetData:
                return name + " (reset)";
            default:
                break;
        }
    }
    return name;
}

// Saves the screen and keeps its thumbnail and caption. Unforced, a screen is pictured once for
// each pair of scene description and screen name; a forced call passes over both checks.
void RoadPlay::takePicture(bool forced) {
    if (!folderMade || (pictured && !forced)) return;
    // Set before the key check and the saving, so a repeated or failed picture is not tried again
    // in each frame.
    pictured = true;
    const std::string screen = screenName();
    const std::string key = lastScene + " " + screen;
    if (!forced && std::find(pictureKeys.begin(), pictureKeys.end(), key) != pictureKeys.end()) return;
    pictureKeys.push_back(key);
    std::string name = lastScene;
    // Makes a file name from what follows the first bracket: letters and digits stay, a comma
    // becomes a plus and the rest is dropped, so "[LayerMenu,LayerQuestion]" gives
    // "LayerMenu+LayerQuestion".
    const std::size_t open = name.find('[');
    if (open != std::string::npos) name = name.substr(open + 1);
    std::string slug;
    for (char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c))) slug += c;
        if (c == ',') slug += '+';
    }
    char number[16];
    // Counts the saved pictures, so a failed one leaves no gap: the next takes the same number.
    std::snprintf(number, sizeof number, "%02zu", shot.size() + 1);
    const std::string path = shotsDir + number + "-" + (slug.empty() ? "screen" : slug) + ".png";
    eng::Image* image = eng::utils::captureScreenImage();
    if (!image || !image->saveToFile(path)) {
        failPicture(path);
        return;
    }
    // `shot`, `captioned` and `thumbs` must grow together and only after a successful save, since
    // writeContactSheet() pairs caption and thumbnail by index.
    shot.push_back(path);
    captioned.push_back(std::string(number) + " " + screen);
    thumbs.emplace_back();
    shrink(*image, thumbs.back());
}

void RoadPlay::failPicture(const std::string& path) {
    eng::logError("road: cannot write %s", path.c_str());
    failed.push_back(path);
}

void RoadPlay::say(const std::string& line) {
    said.push_back(line);
    // An empty function would throw when called; without a printer the line is still kept in
    // `said`.
    if (out) out(line);
}

void RoadPlay::touch(const eng::Vec2& point) {
    // The point is kept so that lift() can end the touch where it began.
    tapPoint = point;
    touching = true;
    eng::TestDriver().touchBegan(point, kTouch);
}

void RoadPlay::lift() {
    // May be called with no touch down, as end() does; then nothing is sent.
    if (touching) eng::TestDriver().touchEnded(tapPoint, kTouch);
    touching = false;
}

// Closes the road for both outcomes. Both the road's own touch and the player's are let go, so
// that none stays held in the game after the last step.
void RoadPlay::end(const std::string& line) {
    over = true;
    if (!completed) stopped = line;
    lift();
    player.releaseAll();
    say(std::string("frame ") + std::to_string(now) + ": " + line);
}
