// The overlay that closes a won battle: evaluates the missions and pays the new ones, writes every result
// into the saved progress and the save file, submits the total score, reports the mission complete, and
// after a fixed delay counts the earned coins and the score up. Its buttons replay, leave to the story or
// the level map, share a picture of the result, open the store page and offer a reward video.
#pragma once

#include <string>

#include "core/Overlay.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace eng {
class Timeline;
namespace ui {
class Text;
}
}  // namespace eng

class MainGame;

// Seconds left before the count-up starts: 3.5 when a win screen is initialised, lowered every frame.
extern float wingame_delay;
// Coins and points added to the shown values per counting frame.
extern float updateCoinValue;
extern float updateScoreValue;

// Creation (the end of a won battle): create(); addToCurrentScene(); setupUI(game).
class LayerWinGame : public Overlay<eng::Node> {
public:
    static constexpr OverlayPlace kPlace{"LayerWinGame", 2, true};

    static LayerWinGame* create();
    ~LayerWinGame() override;
    bool init() override;
    void onEnter() override;
    // The count-up (from the end of setupUI on).
    void update(float dt) override;

    static bool have();
    // Adds the layer to the running scene at z-order 2 under "LayerWinGame".
    void addToCurrentScene();

    // Evaluates, pays and saves the result of the battle; called once, right after addToCurrentScene.
    void setupUI(MainGame* game);
    // The win screen's mission row: fills it and pays the mission when newly completed; true exactly
    // when this call set the mission's reward flag.
    bool infoMission(eng::Node* row, const std::string& text, int level, const std::string& key,
                     bool completed, float extraDelay);

    // The battle score of the kills by zombie type: 50, 110, 6 and 3 points for types 1 to 4.
    template <class KillMap>
    static int scoreOf(const KillMap& killsByType) {
        return 50 * killsOf(killsByType, 1) + 110 * killsOf(killsByType, 2) + 6 * killsOf(killsByType, 3) +
               3 * killsOf(killsByType, 4);
    }
    template <class KillMap>
    static int killsOf(const KillMap& killsByType, int type) {
        auto found = killsByType.find(type);
        return found == killsByType.end() ? 0 : found->second;
    }
    // The count-up's globals back to their start values (as a new process starts).
    static void resetCountUp();
    // The saved key of a level's best score.
    static std::string bestScoreKey(int level);

    // ---- buttons, sharing and the reward video (LayerWinGameButtons.cpp) ----
    void replayBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void menuBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void shareBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void rateBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void watchAdCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    // Nothing in the game calls these two.
    void nextBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void shareFacebook(const std::string& path);
    // Shows the alert box with the text 0.2 s later.
    void alert(const std::string& text);
    // The reward video's answer (on the main thread): pays the earned coins once when watched.
    void onRewardVideo(bool watched);

    // The share picture's file name and size.
    static const char* const kShareFileName;
    static const int kShareWidth = 1200;
    static const int kShareHeight = 628;

    // The battle, the designer node and its boards and texts, the counted and shown coins and score, the
    // stars of the share picture and of this win, and whether the reward video has paid.
    MainGame* game = nullptr;     // not owned
    eng::Node* layout = nullptr;  // child "csbNode"
    eng::Timeline* timeline = nullptr;
    eng::Node* board = nullptr;
    eng::Node* missionBoard = nullptr;
    eng::Node* resultBoard = nullptr;
    eng::ui::Text* coinText = nullptr;
    eng::ui::Text* scoreText = nullptr;
    int earnedCoins = 0;
    float shownCoins = 0;
    int score = 0;
    float shownScore = 0;
    int shareStars = 0;
    bool videoRewardTaken = false;
    int newStars = 0;

protected:
    LayerWinGame() : Overlay(kPlace) {}

private:
    // The menu button's way out: the story of the highest completed level's map version, once, or else
    // the level map.
    static void openStoryOrLevelMap();
    void showAlertNow(const std::string& text);
    bool leaving = false;
};
