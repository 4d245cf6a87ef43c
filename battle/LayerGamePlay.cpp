// The battle layer: assembly of a battle, start of play, its scene and the back key.
#include "battle/LayerGamePlay.h"

#include <new>

#include "battle/ControlNode.h"
#include "battle/Hud.h"
#include "battle/LayerPause.h"
#include "battle/Level.h"
#include "battle/MainGame.h"
#include "battle/NodeConversation.h"
#include "core/OverlayKit.h"
#include "core/SaveLoadData.h"
#include "engine/platform/Director.h"
#include "engine/scene/Creation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "screens/LayerMissionInfo.h"
#include "screens/LayerQuestion.h"
#include "services/AnalyticsManager.h"

namespace {
// Assembles a battle and controls how it begins. newGame creates the parts as named children,
// hands the level to the controller and links the parts; start then brings in the hero, either
// directly for level 1 or later, after the briefing. replaceScene puts the layer on stage under
// the name that current and have search for. The back key works from the top down: the question
// dialog first, then the pause screen.
const float kFadeSeconds = 0.4f;

eng::Scene* runningScene() {
    eng::Director* director = eng::Director::getInstance();
    return director ? director->getRunningScene() : nullptr;
}
}  // namespace

LayerGamePlay* LayerGamePlay::create() {
    return eng::finishCreation(new (std::nothrow) LayerGamePlay(),
                               [](LayerGamePlay* layer) { return layer->init(); });
}

LayerGamePlay::~LayerGamePlay() = default;

bool LayerGamePlay::init() {
    if (!Layer::init()) return false;
    // Progress is written before the battle begins, so what was earned earlier does not depend on
    // how the battle ends.
    SaveLoadData::saveAll();
    setKeyboardEnabled(true);
    return true;
}

void LayerGamePlay::onEnter() {
    Layer::onEnter();
}

void LayerGamePlay::newGame(Level* level, bool showMission) {
    // Nothing has been built or reported yet, so a null level leaves the layer empty.
    if (!level) return;
    int levelId = level->levelId;
    AnalyticsManager::shared()->missionStart(levelId);
    SaveLoadData::savecurrentLevel(levelId);

    NodeConversation* box = NodeConversation::create();
    if (box) {
        addChild(box, 4, "NodeConversation");
        box->setVisible(false);
    }
    control = ControlNode::create();
    if (control) addChild(control, 2, "ControlNode");
    hud = Hud::create();
    if (hud) {
        // The pause screen and the replay button of the game-over screen read the level number
        // from the HUD.
        hud->levelId = levelId;
        addChild(hud, 3, "Hud");
    }
    game = MainGame::create();
    if (!game) {
        // Nobody took the level over.
        level->release();
        return;
    }
    addChild(game, 1, "MainGame");
    // control and hud may be null here if their creation failed. The conversation box is linked
    // only after this call, so it is not yet available to the controller while this runs.
    game->newGame(control, level, hud);

    game->conversation = box;
    if (control) control->setMainGame(game);
    if (box) box->game = game;

    // Without the briefing the battle stands ready but has no hero until the caller runs start().
    if (!showMission) return;
    if (levelId == 1) {
        // Replays of level 1 start at once: the banner of the screen that started them must not stay over
        // the street.
        OverlayKit::banner(false);
        start();
        return;
    }
    LayerMissionInfo* briefing = LayerMissionInfo::create();
    if (!briefing) return;
    briefing->loadInfo(level);
    // Marks the briefing as one shown inside the battle, on top of the parts already built.
    briefing->inBattle = true;
    addChild(briefing, 4, "LayerMissionInfo");
}

void LayerGamePlay::start() {
    // The flag is set only once a controller exists, so a call made before newGame does not use up
    // the single start.
    if (playStarted || !game) return;
    playStarted = true;
    game->addPlayer();
    if (control) control->loadBoots();
    // Reads the saved total again, since it may have changed after Hud::init read it, for instance
    // while a briefing was open.
    if (hud) hud->setCoin(SaveLoadData::loadTotalCoin(0));
}

void LayerGamePlay::replaceScene() {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(this, 1, "LayerGamePlay");
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(kFadeSeconds, scene));
}

void LayerGamePlay::replaceS() {
    if (LayerGamePlay* layer = LayerGamePlay::create()) layer->replaceScene();
}

void LayerGamePlay::replayLevel(int levelId) {
    LayerGamePlay* battle = LayerGamePlay::create();
    if (!battle) return;
    // The battle is built first and put into a scene afterwards, so the fade already shows the
    // finished layer.
    battle->newGame(Level::create(levelId), true);
    battle->replaceScene();
}

bool LayerGamePlay::have() {
    return current() != nullptr;
}

LayerGamePlay* LayerGamePlay::current() {
    eng::Scene* scene = runningScene();
    // The name must match the one given in replaceScene. A child of another type under that name
    // gives null.
    return scene ? dynamic_cast<LayerGamePlay*>(scene->getChildByName("LayerGamePlay")) : nullptr;
}

void LayerGamePlay::onKeyPressed(eng::EventKeyboard::KeyCode, eng::Event*) {}

void LayerGamePlay::onKeyReleased(eng::EventKeyboard::KeyCode code, eng::Event*) {
    // Only the back key (the phone's, or escape on a desktop): volume and other keys leave the overlays.
    if (code != eng::EventKeyboard::KeyCode::KEY_BACK && code != eng::EventKeyboard::KeyCode::KEY_ESCAPE)
        return;
    OverlayKit::click();
    eng::Scene* scene = runningScene();
    if (!scene) return;
    // The dialog is opened from the pause screen, so both can be present. It is checked first, and
    // one press closes one overlay.
    if (LayerQuestion* question = LayerQuestion::current()) {
        // Once answered, the dialog's delayed scene change is under way; removing it would cancel that.
        if (question->isAnswered()) return;
        question->removeFromParent();
        if (LayerPause* pause = LayerPause::current()) pause->in();
        return;
    }
    if (LayerPause* pause = LayerPause::current()) pause->removeThis();
}
