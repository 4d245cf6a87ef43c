// The settings pop-up.
#include "screens/LayerSetting.h"

#include <new>

#include "core/OverlayKit.h"
#include "core/SaveLoadData.h"
#include "core/Sound.h"
#include "engine/scene/Creation.h"
#include "screens/HubOverlay.h"
#include "screens/LayerQuestion.h"

// Shows a pop-up whose switches act directly on the shared Sound object. init binds the buttons
// and finds the two marks; a sound or music tap toggles Sound and then calls showMarks, which
// reads the state back, so no copy of it is kept here. Reset and leaderboard taps hand over to
// LayerQuestion and HubOverlay.
LayerSetting* LayerSetting::create() {
    return eng::finishCreation(new (std::nothrow) LayerSetting());
}

bool LayerSetting::init() {
    if (!Layer::init()) return false;
    eng::Node* board = showBoard("cos/layer_setting.csb");
    // A missing board still counts as success: the layer exists without controls, and both marks
    // stay null.
    if (!board) return true;
    eng::Node* sound = OverlayKit::attach(board, "soundBtn", this, &LayerSetting::soundBtnCallBack);
    eng::Node* music = OverlayKit::attach(board, "musicBtn", this, &LayerSetting::musicBtnCallBack);
    OverlayKit::attach(board, "closeBtn", this, &LayerSetting::closeBtnCallBack);
    OverlayKit::attach(board, "resetBtn", this, &LayerSetting::resetBtnCallBack);
    OverlayKit::attach(board, "leaderBoardBtn", this, &LayerSetting::leaderBoardBtnCallBack);
    soundMark = sound ? sound->getChildByName("x") : nullptr;
    musicMark = music ? music->getChildByName("x") : nullptr;
    showMarks();
    return true;
}

void LayerSetting::showMarks() {
    Sound* sound = Sound::getInstance();
    // The mark means "off", hence the negation. Either mark may be null when its button or its "x"
    // child was not found.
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
    // Saving comes before removeThis, which must stay last because the removal can destroy this
    // object.
    SaveLoadData::saveAll();
    removeThis();
}

void LayerSetting::resetBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    if (LayerQuestion* question = LayerQuestion::create()) {
        // The type is set before the dialog joins the scene. Nothing is reset here; that waits for
        // the player's answer.
        question->setType(LayerQuestion::kResetData);
        question->addToCurrentScene();
    }
}

void LayerSetting::leaderBoardBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    HubOverlay::showLeaderboard();
}
