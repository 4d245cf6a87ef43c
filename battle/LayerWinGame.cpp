// The win screen's results and saved progress.
#include "battle/LayerWinGame.h"

#include "engine/scene/Creation.h"

float wingame_delay = 3.5f;
float updateCoinValue = 0;
float updateScoreValue = 0;

const char* const LayerWinGame::kShareFileName = "fb_zombie_image.png";

LayerWinGame* LayerWinGame::create() {
    return eng::finishCreation(new (std::nothrow) LayerWinGame());
}
LayerWinGame::~LayerWinGame() = default;
bool LayerWinGame::init() {
    return Node::init();
}
void LayerWinGame::onEnter() {
    Node::onEnter();
}
void LayerWinGame::update(float) {}
bool LayerWinGame::have() {
    return false;
}
void LayerWinGame::addToCurrentScene() {}
void LayerWinGame::setupUI(MainGame*) {}
bool LayerWinGame::infoMission(eng::Node*, const std::string&, int, const std::string&, bool, float) {
    return false;
}
std::string LayerWinGame::bestScoreKey(int level) {
    return "best_score_level_" + std::to_string(level);
}
