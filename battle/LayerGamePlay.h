// The battle scene's single layer: builds the conversation box, the controls, the HUD and the battle
// controller for one level, in that order, links them, and answers the back key.
#pragma once

#include "engine/events/EventKeyboard.h"
#include "engine/scene/Layer.h"

class ControlNode;
class Hud;
class Level;
class MainGame;

// Children (found by name): "MainGame" z 1, "ControlNode" z 2, "Hud" z 3, "NodeConversation" z 4 (hidden),
// "LayerMissionInfo" z 4 (only for the in-battle briefing). The layer is child "LayerGamePlay" at z-order 1
// of its scene.
//
// Ways in: new layer; newGame(level, false); replaceScene(); start() (the briefing's go), or new layer;
// newGame(Level::create(n), true); replaceScene() (replays, restart; level 1 starts at once, others show the
// briefing inside the battle).
class LayerGamePlay : public eng::Layer {
public:
    static LayerGamePlay* create();
    ~LayerGamePlay() override;
    // Writes the whole saved progress (SaveLoadData::saveAll) and switches key events on.
    bool init() override;
    void onEnter() override;

    // Builds the battle for the level; the controller takes over the caller's reference to it.
    void newGame(Level* level, bool showMission);
    // Starts play: the hero, the boost buttons, the saved coin total. A second call does nothing.
    void start();
    // A new scene with this layer as child "LayerGamePlay" at z-order 1, shown through a 0.4 s fade.
    void replaceScene();
    // The same with a new layer; nothing in the game calls it.
    static void replaceS();
    // A new battle of the level built as a replay (newGame(Level::create(levelId), true)), replacing the
    // running scene: the replay of the end screens and the dialog's restart.
    static void replayLevel(int levelId);
    // True when the running scene has a child "LayerGamePlay".
    static bool have();
    // The battle layer of the running scene, or none.
    static LayerGamePlay* current();

    void onKeyPressed(eng::EventKeyboard::KeyCode code, eng::Event* event) override;
    // The back key: closes the confirmation dialog (and replays the pause board's opening), or else the
    // pause screen; with no overlay it only clicks.
    void onKeyReleased(eng::EventKeyboard::KeyCode code, eng::Event* event) override;

    MainGame* game = nullptr;
    ControlNode* control = nullptr;
    Hud* hud = nullptr;

protected:
    LayerGamePlay() = default;

private:
    bool playStarted = false;
};
