// The win screen's results and saved progress.
#include "battle/LayerWinGame.h"

#include <algorithm>

#include "battle/Hud.h"
#include "battle/Level.h"
#include "battle/MainGame.h"
#include "battle/Missions.h"
#include "core/OverlayKit.h"
#include "core/SaveLoadData.h"
#include "core/Sound.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/designer/Timeline.h"
#include "engine/scene/Creation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/LayerAchievement.h"
#include "services/AnalyticsManager.h"
#include "services/RkGameServices.h"

// Builds the win screen from its designer layout, settles the won battle in one pass and then
// animates the totals. init loads the layout and binds the buttons; setupUI reads the battle's
// level and HUD, pays new missions, writes the progress and starts the frame updates; update waits
// out the delay and counts coins and score up. The three globals below carry the delay and the
// steps between these methods and belong to the whole process, not to one screen, so init has to
// set the delay before setupUI reads it.
float wingame_delay = 3.5f;
float updateCoinValue = 0;
float updateScoreValue = 0;

const char* const LayerWinGame::kShareFileName = "fb_zombie_image.png";

namespace {

const char* const kLayoutFile = "cos/layer_win_game.csb";
const float kCountUpDelay = 3.5f;
const float kCountUpFrames = 80;
const float kMissionRowStep = 60;
const float kStarSpacing = 0.3f;

}  // namespace

LayerWinGame* LayerWinGame::create() {
    return eng::finishCreation(new (std::nothrow) LayerWinGame());
}

LayerWinGame::~LayerWinGame() = default;

bool LayerWinGame::init() {
    if (!Node::init()) return false;
    videoRewardTaken = false;
    wingame_delay = kCountUpDelay;
    layout = eng::DesignerLoader::createNode(kLayoutFile);
    // A layout that cannot be loaded does not fail init: the board, text and timeline pointers
    // stay null and init still returns true.
    if (layout) {
        layout->setName("csbNode");
        showLayout(layout);
        timeline = eng::DesignerLoader::createTimeline(kLayoutFile);
        if (timeline) {
            layout->runAction(timeline);
            OverlayKit::playOnce(timeline, "in");
        }
        board = layout->getChildByName("Board");
    }
    if (board) {
        missionBoard = board->getChildByName("missionBoard");
        resultBoard = board->getChildByName("resultBoard");
        // A child that is missing or of another type leaves the pointer null, which is why
        // coinText and scoreText are tested before each write.
        if (missionBoard) coinText = dynamic_cast<eng::ui::Text*>(missionBoard->getChildByName("reward"));
        if (resultBoard) scoreText = dynamic_cast<eng::ui::Text*>(resultBoard->getChildByName("lbScore"));
        OverlayKit::attach(board, "replayBtn", this, &LayerWinGame::replayBtnCallBack);
        OverlayKit::attach(board, "menuBtn", this, &LayerWinGame::menuBtnCallBack);
        OverlayKit::attach(board, "fbBtn", this, &LayerWinGame::shareBtnCallBack);
        OverlayKit::attach(board, "rateBtn", this, &LayerWinGame::rateBtnCallBack);
        OverlayKit::attach(board, "btn_watch", this, &LayerWinGame::watchAdCallBack);
    }
    eng::Timeline* clips = timeline;
    // The delays add up: the win tune starts at 0.5 s, the "out" clip at 2.5 s and the second
    // sound at 2.7 s, all within the 3.5 s that the count-up waits.
    runAction(eng::Sequence::create(
        eng::DelayTime::create(0.5f),
        eng::CallFunc::create([] { Sound::getInstance()->PlayMusicF("sfx/win.mp3", false); }),
        eng::DelayTime::create(2.0f), eng::CallFunc::create([clips] { OverlayKit::playOnce(clips, "out"); }),
        eng::DelayTime::create(0.2f),
        eng::CallFunc::create([] { Sound::getInstance()->PlayMusicF("sfx/monster_bird.mp3", false); }),
        nullptr));
    return true;
}

void LayerWinGame::onEnter() {
    Node::onEnter();
    showBanner();
}

bool LayerWinGame::have() {
    return inScene(kPlace.name);
}

void LayerWinGame::addToCurrentScene() {
    joinScene();
}

void LayerWinGame::resetCountUp() {
    wingame_delay = kCountUpDelay;
    updateCoinValue = 0;
    updateScoreValue = 0;
}

// Keyed by the level number alone, so all map versions of a level share one best score; level 7
// gives "best_score_level_7". The share picture reads the same key.
std::string LayerWinGame::bestScoreKey(int level) {
    return "best_score_level_" + std::to_string(level);
}

bool LayerWinGame::infoMission(eng::Node* row, const std::string& text, int level, const std::string& key,
                               bool completed, float extraDelay) {
    // Frame updates start only at the end of setupUI, so during the mission pass wingame_delay is
    // still the full 3.5 and an extraDelay of 0.3 gives 3.8 s.
    return Missions::fillWinRow(row, text, level, key, completed, wingame_delay + extraDelay);
}

void LayerWinGame::setupUI(MainGame* battle) {
    game = battle;
    // Without a battle, level or HUD nothing is paid or saved, and the count-up is never
    // scheduled.
    if (!game || !game->level || !game->hud) return;
    Level& level = *game->level;
    Hud& hud = *game->hud;
    const int id = level.levelId;

    // What the battle added to the balance it started with.
    shownCoins = 0;
    // Has to be read before saveTotalCoin below replaces the balance. With 100 saved and 130 in
    // the HUD this is 30; a mission reward of 50 raises it to 80, and the balance saved is 130 +
    // 50 = 180.
    earnedCoins = hud.coins - SaveLoadData::loadTotalCoin(0);

    // The missions: each newly paid one adds its reward and one star; stars pop in one after another.
    int rewards = 0;
    newStars = 0;
    Missions::buildList(missionBoard, level, Missions::mainTextWin(*game), kMissionRowStep, true,
                        [&](eng::Node* row, const std::string& text, const std::string& key) {
                            bool isMain = key == Missions::kMainKey;
                            // The main mission counts as met without a check, because this screen
                            // only follows a win.
                            bool met = isMain || Missions::isMet(*game, key);
                            // newStars grows only for missions paid by this call, so the first new
                            // star waits an extra 0.3 s, the second 0.6 s and the third 0.9 s,
                            // with no gap for rows paid in an earlier win.
                            float extra = kStarSpacing * static_cast<float>(newStars + 1);
                            if (!infoMission(row, text, id, key, met, extra)) return;
                            const MissionGoal* goal = Missions::goal(level, key);
                            // An optional mission without a goal record pays 0 coins but still
                            // counts as a star once its row reports it as newly paid.
                            int reward = isMain ? level.mainReward : (goal ? goal->reward : 0);
                            earnedCoins += reward;
                            rewards += reward;
                            ++newStars;
                        });

    // Stars are stored only under the plain map version.
    std::string version = Missions::mapVersion(id);
    if (version == std::to_string(id)) SaveLoadData::saveStarWithLevelMap(version, newStars);

    // The balance with the rewards, the kills, the level done, the next level and the bullet stock.
    SaveLoadData::saveTotalCoin(hud.coins + rewards);
    SaveLoadData::saveTotalEnemyKilled(hud.killCount);
    SaveLoadData::saveTotalLevelComplete(id);
    SaveLoadData::savecurrentLevel(id + 1);
    SaveLoadData::saveNumberBullet(hud.bullets);

    // The daily task.
    LayerAchievement::creditTodayTask(hud.killsByType);

    // The weapon this level offers in the shop from now on.
    if (!level.unlockWeapon.empty()) SaveLoadData::saveCanBuyWeapon(level.unlockWeapon, true);

    // The first completion under this map version switches other levels' versions.
    if (!SaveLoadData::isMapUnlock(version, false)) {
        // The flag belongs to the version string, so replays under the same version leave the
        // other levels alone. version was read before these writes, so stars and flag use the same
        // one even if a switch concerns this very level.
        SaveLoadData::saveMapUnlock(version, true);
        for (const auto& unlock : level.unlockMaps) SaveLoadData::saveMapVersion(unlock.first, unlock.second);
    }

    // The score, the best score (the menu button reads "Next" while the level has none) and the total.
    score = scoreOf(hud.killsByType);
    shownScore = 0;
    const std::string bestKey = bestScoreKey(id);
    // The best score from before this win: it decides the "Next" caption and is the one shown as
    // best, so it has to be loaded before the new score is stored.
    int best = SaveLoadData::loadInteger(bestKey, 0);
    if (best == 0 && board) {
        if (eng::Node* menu = board->getChildByName("menuBtn")) OverlayKit::setText(menu, "text", "Next");
    }
    // The factors repeat those of scoreOf and have to change together with them, or the four lines
    // no longer add up to the score. Kills of 4, 2, 5 and 10 for types 1 to 4 show 200, 220, 30
    // and 30, and the score is 480.
    OverlayKit::setText(resultBoard, "lbBald", OverlayKit::number(50 * killsOf(hud.killsByType, 1)));
    OverlayKit::setText(resultBoard, "lbBucket", OverlayKit::number(110 * killsOf(hud.killsByType, 2)));
    OverlayKit::setText(resultBoard, "lbFat", OverlayKit::number(6 * killsOf(hud.killsByType, 3)));
    OverlayKit::setText(resultBoard, "lbTeen", OverlayKit::number(3 * killsOf(hud.killsByType, 4)));
    OverlayKit::setText(resultBoard, "lbBest", OverlayKit::number(best));
    if (coinText) coinText->setString(OverlayKit::number(static_cast<int>(shownCoins)));
    // Only an improvement is stored, and the total receives just the gain: a best of 200 beaten by
    // 260 hands over 60. An equal score changes nothing.
    if (best < score) {
        SaveLoadData::saveInteger(bestKey, score);
        SaveLoadData::saveTotalScore(score - best);
    }

    // The count-up: the coins and the score reach their values in 80 counting frames.
    updateCoinValue = static_cast<float>(earnedCoins) / kCountUpFrames;
    updateScoreValue = static_cast<float>(score) / kCountUpFrames;
    scheduleUpdate();

    // The save file, the leaderboard and the mission report.
    SaveLoadData::saveAll();
    // The total is loaded again here, after saveTotalScore, so that the gain of this battle is
    // part of what is submitted.
    RkGameServices::getInstance()->submitScore("leaderboard_high_score", SaveLoadData::loadTotalScore(0));
    AnalyticsManager::shared()->missionComplete(id, newStars);
}

void LayerWinGame::update(float dt) {
    float before = wingame_delay;
    wingame_delay -= dt;
    if (wingame_delay > 0) return;
    // The delay keeps falling below zero, so before is positive only in the frame that crosses it;
    // this plays the coin sound once, and not at all when no coins were earned.
    if (before > 0 && updateCoinValue > 0)
        Sound::getInstance()->PlaySoundEffect("sfx/coin_adding_1.mp3", false);
    if (shownCoins != static_cast<float>(earnedCoins)) {
        // The cap makes the last step land exactly on the target, which the inequality test above
        // needs in order to stop. A negative total, after a battle that ended with fewer coins
        // than it began, is reached in the first counting frame.
        shownCoins = std::min(static_cast<float>(earnedCoins), shownCoins + updateCoinValue);
        if (coinText) coinText->setString(OverlayKit::number(static_cast<int>(shownCoins)));
    }
    if (shownScore != static_cast<float>(score)) {
        shownScore = std::min(static_cast<float>(score), shownScore + updateScoreValue);
        if (scoreText) scoreText->setString(OverlayKit::number(static_cast<int>(shownScore)));
    }
}
