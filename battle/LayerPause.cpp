// The pause overlay of a battle.
#include "battle/LayerPause.h"

#include "battle/Level.h"
#include "battle/Missions.h"
#include "core/OverlayKit.h"
#include "engine/designer/Timeline.h"
#include "engine/scene/Creation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/LayerAchievement.h"
#include "screens/LayerQuestion.h"

namespace {

// Shows the pause board over a battle and leads back to play or to a confirmation dialog. init
// finds the boards and buttons, onEnter plays the opening clip and fills the daily task and
// achievements, and the caller adds the missions through loadMission. One timeline serves both the
// "in" and the "out" clip. Replay and menu never leave by themselves: they open a LayerQuestion,
// which receives the level id stored here.
const float kMissionRowStep = 90;

}  // namespace

LayerPause* LayerPause::create() {
    return eng::finishCreation(new (std::nothrow) LayerPause());
}

LayerPause::~LayerPause() = default;

bool LayerPause::init() {
    if (!Layer::init()) return false;
    // The pooled node's timeline keeps ticking on the layout node, a child of the overlay.
    eng::Node* board = showBoard("cos/layer_pause.csb", &timeline);
    // Still a success: the overlay exists without its boards, and loadMission then returns early
    // because missionBoard is null.
    if (!board) return true;
    missionBoard = board->getChildByName("board_mission");
    // The task rows sit one level deeper, in "Node_1" of the daily board; todayBoard stays null if
    // either node is missing.
    if (eng::Node* today = board->getChildByName("board_today")) todayBoard = today->getChildByName("Node_1");
    achievementBoard = board->getChildByName("board_achie");
    OverlayKit::attach(board, "continueBtn", this, &LayerPause::continueBtnCallBack);
    OverlayKit::attach(board, "replayBtn", this, &LayerPause::replayBtnCallBack);
    OverlayKit::attach(board, "menuBtn", this, &LayerPause::menuBtnCallBack);
    return true;
}

void LayerPause::onEnter() {
    Layer::onEnter();
    // Played on entering the stage, not in init, so the clip starts when the overlay appears.
    in();
    loadTodayTask();
    loadAchievement();
    showBanner();
}

bool LayerPause::have() {
    return inScene(kPlace.name);
}

LayerPause* LayerPause::current() {
    return fromScene<LayerPause>(kPlace.name);
}

void LayerPause::addToCurrentScene() {
    joinScene();
}

void LayerPause::loadMission(Level* level) {
    // missionBoard is found by init, so this may be called before or after the overlay joins the
    // scene.
    if (!level || !missionBoard) return;
    // Copied out so that the row callback holds a number and not the level pointer.
    const int id = level->levelId;
    Missions::buildList(missionBoard, *level, Missions::mainTextPause(*level), kMissionRowStep, false,
                        [this, id](eng::Node* row, const std::string& text, const std::string& key) {
                            infoMission_Pause(row, text, id, key);
                        });
}

void LayerPause::infoMission_Pause(eng::Node* row, const std::string& text, int level,
                                   const std::string& key) {
    Missions::fillReadOnlyRow(row, text, level, key);
}

void LayerPause::loadTodayTask() {
    LayerAchievement::fillTodayBoard(todayBoard);
}

void LayerPause::loadAchievement() {
    LayerAchievement::fillAchievementRows(achievementBoard,
                                          [](eng::Node* row, DataAchievement*, const std::string& line, int) {
                                              // A row that is not a text label is left unchanged.
                                              if (auto* label = dynamic_cast<eng::ui::Text*>(row)) {
                                                  label->setString(line);
                                              }
                                          });
}

float LayerPause::in() {
    // Also called by the battle's back key after it closes the dialog, to bring the board in
    // again. The result is whatever playOnce returns for the clip.
    return OverlayKit::playOnce(timeline, "in");
}

float LayerPause::out() {
    return OverlayKit::playOnce(timeline, "out");
}

void LayerPause::removeThis() {
    // One removal however often the overlay is closed during the "out" clip.
    leaveAfterOut(timeline);
}

void LayerPause::continueBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    // Play goes on through the same removal as the back key, so both closings run the "out" clip.
    removeThis();
}

void LayerPause::replayBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    // Nothing is restarted yet: the pause screen stays beneath the dialog until the player
    // answers.
    openQuestion(LayerQuestion::kRestartLevel);
}

void LayerPause::menuBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    openQuestion(LayerQuestion::kQuitToMap);
}

void LayerPause::openQuestion(int type) {
    // One dialog at a time: a second press while it shows adds no second one.
    if (isLeaving() || LayerQuestion::have()) return;
    LayerQuestion* question = LayerQuestion::create();
    if (!question) return;
    // The id was set by the HUD when it opened this overlay; the dialog gets it and its type
    // before it is shown.
    question->levelId = levelId;
    question->setType(type);
    question->addToCurrentScene();
}
