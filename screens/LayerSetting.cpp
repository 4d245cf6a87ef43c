// The settings pop-up.
#include "screens/LayerSetting.h"

#include <new>

#include "core/OverlayKit.h"
#include "core/SaveLoadData.h"
#include "core/Sound.h"
#include "engine/scene/Creation.h"
#include "engine/ui/Button.h"
#include "screens/HubOverlay.h"
#include "screens/LayerQuestion.h"

LayerSetting* LayerSetting::create() {
    return eng::finishCreation(new (std::nothrow) LayerSetting());
}

bool LayerSetting::init() {
    if (!Layer::init()) return false;
    eng::Node* board = showBoard("cos/layer_setting.csb");
    if (!board) return true;
    eng::ui::Button* sound = HubOverlay::bind(
        board, "soundBtn", [this](eng::Ref* s, eng::ui::TouchEventType t) { soundBtnCallBack(s, t); });
    eng::ui::Button* music = HubOverlay::bind(
        board, "musicBtn", [this](eng::Ref* s, eng::ui::TouchEventType t) { musicBtnCallBack(s, t); });
    HubOverlay::bind(board, "closeBtn",
                     [this](eng::Ref* s, eng::ui::TouchEventType t) { closeBtnCallBack(s, t); });
    HubOverlay::bind(board, "resetBtn",
                     [this](eng::Ref* s, eng::ui::TouchEventType t) { resetBtnCallBack(s, t); });
    HubOverlay::bind(board, "leaderBoardBtn",
                     [this](eng::Ref* s, eng::ui::TouchEventType t) { leaderBoardBtnCallBack(s, t); });
    soundMark = sound ? sound->getChildByName("x") : nullptr;
    musicMark = music ? music->getChildByName("x") : nullptr;
    showMarks();
    return true;
}

void LayerSetting::showMarks() {
    Sound* sound = Sound::getInstance();
    if (soundMark) soundMark->setVisible(!sound->isSoundOn());
    if (musicMark) musicMark->setVisible(!sound->isMusicOn());
}

void LayerSetting::onEnter() {
    Layer::onEnter();
    showBanner();
}

void LayerSetting::addToCurrentScene() {
    joinScene();
}

void LayerSetting::removeThis() {
    leaveNow();
}

bool LayerSetting::have() {
    return inScene(kPlace.name);
}

void LayerSetting::soundBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    Sound::getInstance()->SoundOnOff();
    showMarks();
}

void LayerSetting::musicBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    Sound::getInstance()->MusicOnOff();
    showMarks();
}

void LayerSetting::closeBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    SaveLoadData::saveAll();
    removeThis();
}

void LayerSetting::resetBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    if (LayerQuestion* question = LayerQuestion::create()) {
        question->setType(LayerQuestion::kResetData);
        question->addToCurrentScene();
    }
}

void LayerSetting::leaderBoardBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    HubOverlay::showLeaderboard();
}
