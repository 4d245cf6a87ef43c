// The win screen's buttons, sharing and reward video.
#include "battle/LayerWinGame.h"

void LayerWinGame::replayBtnCallBack(eng::Ref*, eng::ui::TouchEventType) {}
void LayerWinGame::menuBtnCallBack(eng::Ref*, eng::ui::TouchEventType) {}
void LayerWinGame::shareBtnCallBack(eng::Ref*, eng::ui::TouchEventType) {}
void LayerWinGame::rateBtnCallBack(eng::Ref*, eng::ui::TouchEventType) {}
void LayerWinGame::watchAdCallBack(eng::Ref*, eng::ui::TouchEventType) {}
void LayerWinGame::nextBtnCallBack(eng::Ref*, eng::ui::TouchEventType) {}
void LayerWinGame::shareFacebook(const std::string&) {}
void LayerWinGame::alert(const std::string&) {}
void LayerWinGame::onRewardVideo(bool) {}
void LayerWinGame::stopBattle() {}
void LayerWinGame::showAlertNow(const std::string&) {}
