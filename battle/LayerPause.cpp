// The pause overlay of a battle.
#include "battle/LayerPause.h"

#include "battle/Level.h"
#include "battle/Missions.h"
#include "core/Factory.h"
#include "core/OverlayKit.h"
#include "core/VisibleRect.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/designer/Timeline.h"
#include "engine/scene/Creation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/LayerAchievement.h"
#include "screens/LayerQuestion.h"
#include "services/RkAdsManager.h"

namespace {

const float kMissionRowStep = 90;

}  // namespace

LayerPause* LayerPause::create() {
    return eng::finishCreation(new (std::nothrow) LayerPause());
}

LayerPause::~LayerPause() = default;

bool LayerPause::init() {
    if (!Layer::init()) return false;
    layout = Factory::getInstance()->getNode("cos/layer_pause.csb");
    if (!layout) return true;
    layout->removeFromParentAndCleanup(false);
    layout->setPosition(VisibleRect::center());
    addChild(layout, 1);
    if (eng::Node* board = layout->getChildByName("Board")) {
        missionBoard = board->getChildByName("board_mission");
        if (eng::Node* today = board->getChildByName("board_today"))
            todayBoard = today->getChildByName("Node_1");
        achievementBoard = board->getChildByName("board_achie");
        OverlayKit::attach(board, "continueBtn", this, &LayerPause::continueBtnCallBack);
        OverlayKit::attach(board, "replayBtn", this, &LayerPause::replayBtnCallBack);
        OverlayKit::attach(board, "menuBtn", this, &LayerPause::menuBtnCallBack);
    }
    // The pooled node's timeline keeps ticking on the layout node, a child of the overlay.
    timeline = OverlayKit::timelineOf(layout);
    return true;
}

void LayerPause::onEnter() {
    Layer::onEnter();
    in();
    loadTodayTask();
    loadAchievement();
    RkAdsManager::getInstance()->setBannerVisible(true);
}

bool LayerPause::have() {
    return OverlayKit::sceneChild("LayerPause") != nullptr;
}

LayerPause* LayerPause::current() {
    return dynamic_cast<LayerPause*>(OverlayKit::sceneChild("LayerPause"));
}

void LayerPause::addToCurrentScene() {
    OverlayKit::addToScene(this, 2, "LayerPause");
}

void LayerPause::loadMission(Level* level) {
    if (!level || !missionBoard) return;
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
                                              if (auto* label = dynamic_cast<eng::ui::Text*>(row)) {
                                                  label->setString(line);
                                              }
                                          });
}

float LayerPause::in() {
    return OverlayKit::playOnce(timeline, "in");
}

float LayerPause::out() {
    return OverlayKit::playOnce(timeline, "out");
}

void LayerPause::removeThis() {
    RkAdsManager::getInstance()->setBannerVisible(false);
    closeAfterOut();
}

void LayerPause::closeAfterOut() {
    // One removal however often the overlay is closed during the "out" clip.
    if (closing) return;
    closing = true;
    float t = out();
    runAction(eng::Sequence::create(eng::DelayTime::create(t),
                                    eng::CallFunc::create([this] { removeFromParentAndCleanup(true); }),
                                    nullptr));
}

void LayerPause::continueBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    closeAfterOut();
    RkAdsManager::getInstance()->setBannerVisible(false);
}

void LayerPause::replayBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    openQuestion(LayerQuestion::kRestartLevel);
}

void LayerPause::menuBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    openQuestion(LayerQuestion::kQuitToMap);
}

void LayerPause::openQuestion(int type) {
    // One dialog at a time: a second press while it shows adds no second one.
    if (closing || LayerQuestion::have()) return;
    LayerQuestion* question = LayerQuestion::create();
    if (!question) return;
    question->levelId = levelId;
    question->setType(type);
    question->addToCurrentScene();
}
