// The confirmation dialog.
#include "screens/LayerQuestion.h"

#include "battle/LayerGamePlay.h"
#include "battle/LayerPause.h"
#include "core/OverlayKit.h"
#include "core/SaveLoadData.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/platform/Director.h"
#include "engine/scene/Creation.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/LayerSelectLevel.h"
#include "screens/LayerSetting.h"
#include "screens/LayerWelcome.h"

// Asks for a yes or no and carries out the action chosen by setType. Control enters through
// onEnter, which puts away the pause board and the settings, and leaves by one of two handlers
// that share the answered flag. No brings those pop-ups back; yes stops the battle or resets the
// data at once, plays the exit clip and leaves the change of scene to a delayed action. setType,
// and levelId for a restart, must be set before yes is pressed.
LayerQuestion* LayerQuestion::create() {
    return eng::finishCreation(new (std::nothrow) LayerQuestion());
}

LayerQuestion::~LayerQuestion() = default;

bool LayerQuestion::init() {
    if (!Node::init()) return false;
    eng::Node* board = showBoard("cos/layer_alert.csb", &dialogTimeline);
    if (!board) return true;
    messageLabel = dynamic_cast<eng::ui::Text*>(board->getChildByName("lbMessage"));
    warningLabel = dynamic_cast<eng::ui::Text*>(board->getChildByName("lbWarning"));
    noBtn = OverlayKit::attach(board, "noBtn", this, &LayerQuestion::cancleBtnCallBack);
    yesBtn = OverlayKit::attach(board, "yesBtn", this, &LayerQuestion::okBtnCallBack);
    return true;
}

void LayerQuestion::onEnter() {
    Node::onEnter();
    in();
    if (LayerPause* pause = LayerPause::current()) pause->out();
    if (eng::Node* setting = OverlayKit::sceneChild(LayerSetting::kPlace.name)) setting->setVisible(false);
}

bool LayerQuestion::have() {
    return inScene(kPlace.name);
}

LayerQuestion* LayerQuestion::current() {
    return fromScene<LayerQuestion>(kPlace.name);
}

void LayerQuestion::addToCurrentScene() {
    joinScene();
}

void LayerQuestion::setType(int newType) {
    type = newType;
    const char* message = nullptr;
    const char* warning = nullptr;
    switch (type) {
        case kRestartLevel:
        case kQuitToMap:
            message = "Do you want to quit ?";
            warning = "Warning: Your progress will be lost.";
            break;
        case kResetData:
            message = "Do you want to reset ?";
            warning = "Warning: All data will be lost, include IAP.";
            break;
        default:
            // Any other type is stored but leaves the board's texts as they were.
            return;
    }
    if (messageLabel) messageLabel->setString(message);
    if (warningLabel) warningLabel->setString(warning);
}

void LayerQuestion::in() {
    OverlayKit::playOnce(dialogTimeline, "in");
}

float LayerQuestion::out() {
    return OverlayKit::playOnce(dialogTimeline, "out");
}

void LayerQuestion::setButtonsEnabled(bool enabled) {
    // The buttons are held as plain nodes, so the cast is needed to reach setEnabled; a button the
    // board lacks gives null and is skipped.
    if (auto* yes = dynamic_cast<eng::ui::Widget*>(yesBtn)) yes->setEnabled(enabled);
    if (auto* no = dynamic_cast<eng::ui::Widget*>(noBtn)) no->setEnabled(enabled);
}

void LayerQuestion::okBtnCallBack(eng::Ref*, eng::ui::TouchEventType touch) {
    if (touch != eng::ui::TouchEventType::ENDED || answered) return;
    std::function<void()> next;
    switch (type) {
        case kRestartLevel: {
            stopBattle();
            SaveLoadData::refreshData();
            // Copied into a local so that the lambda captures the number and not the dialog, which
            // may be gone when the delay ends.
            int level = levelId;
            next = [level] { restartLevel(level); };
            break;
        }
        case kQuitToMap:
            stopBattle();
            next = [] { openLevelMap(); };
            break;
        case kResetData:
            OverlayKit::click();
            SaveLoadData::resetAllSource();
            next = [] { rebootToWelcome(); };
            break;
        default:
            // Leaves before answered is set, so with an unknown type the dialog stays open and no
            // still works.
            return;
    }
    // Taken once: a second press would build a second battle or reset twice.
    answered = true;
    setButtonsEnabled(false);
    float d = out();
    // The scene change runs on the scene, so that closing the dialog meanwhile (the back key) cannot
    // cancel it and leave a stopped battle behind.
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    // The dialog hosts the action itself only when no scene is running.
    eng::Node* host = scene ? static_cast<eng::Node*>(scene) : this;
    // With a clip of 0.5 seconds, next runs half a second after the press. Each of its targets is
    // a static function that uses nothing of the dialog, so it can run after the dialog has been
    // removed.
    host->runAction(eng::Sequence::create(eng::DelayTime::create(d), eng::CallFunc::create(next), nullptr));
}

void LayerQuestion::cancleBtnCallBack(eng::Ref*, eng::ui::TouchEventType touch) {
    if (touch != eng::ui::TouchEventType::ENDED || answered) return;
    answered = true;
    setButtonsEnabled(false);
    OverlayKit::click();
    // The dialog removes itself only on this path; okBtnCallBack makes no such call and leaves it
    // to the scene change.
    leaveAfterOut(dialogTimeline);
    if (LayerPause* pause = LayerPause::current()) pause->in();
    // Looked up again and not remembered from onEnter, so a settings pop-up that has gone in the
    // meantime is simply skipped.
    if (eng::Node* setting = OverlayKit::sceneChild(LayerSetting::kPlace.name)) setting->setVisible(true);
}

void LayerQuestion::stopBattle() {
    OverlayKit::stopBattle();
}

void LayerQuestion::restartLevel(int levelId) {
    LayerGamePlay::replayLevel(levelId);
}

void LayerQuestion::openLevelMap() {
    if (LayerSelectLevel* map = LayerSelectLevel::create()) map->replaceScene();
}

void LayerQuestion::rebootToWelcome() {
    if (eng::Scene* scene = LayerWelcome::createScene()) eng::Director::getInstance()->replaceScene(scene);
}
