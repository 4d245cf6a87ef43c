// The level map: one of eight cities of six levels at a time, with the stars won, the dotted path to a
// newly opened level and its unlock conversation, and the buttons to every other front-end screen. A tap
// on an open level opens its briefing.
#pragma once

#include <string>
#include <vector>

#include "engine/events/EventKeyboard.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace eng {
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

class NodeConversation;

// Use: create(); replaceScene(). Other screens that change a balance while the map runs find it as the
// running scene's child "LayerSelectLevel" and write into `coinLabel` or `moneyLabel` (setCoinText,
// setMoneyText).
//
// Levels: city c holds levels 6c - 5 ... 6c; marker "map%d" (k + 1) of a city file is level 6c - 5 + k and
// "pathNode/way%d" (k) the path into it.
class LayerSelectLevel : public eng::Layer {
public:
    static LayerSelectLevel* create();
    ~LayerSelectLevel() override;
    // Writes the save file, empties the node pools, shows "hud_select_level.csb" with its buttons laid
    // out for the screen ratio and the balances, and builds the saved city.
    bool init() override;
    // Hides the banner ad and asks for a reward video when none is ready.
    void onEnter() override;
    // The back key: closes the topmost overlay of the chain, else opens the main menu; nothing while the
    // unlock conversation shows.
    void onKeyReleased(eng::EventKeyboard::KeyCode code, eng::Event* event) override;

    // Alone in a new scene at z-order 1 under "LayerSelectLevel", shown with a 0.4 s fade.
    void replaceScene();
    // True when the running scene has a child "LayerSelectLevel".
    static bool have();
    // The running scene's level map, or none.
    static LayerSelectLevel* current();

    // Builds and shows `currentCity`: 0 at once, 1 sliding in from the right, 2 from the left.
    void loadMap(int mode);
    // Both city arrows enabled again (the end of a slide).
    void enableMapArrows();
    // The unlock conversation of the level just opened, after its path has been revealed.
    void showUnlockConversation();

    // Write "%d" of the new balance into the coin or money label.
    void setCoinText(int coins);
    void setMoneyText(int money);

    void backBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void settingBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void moreGameBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void shopBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void coinBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void moneyBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void achievementBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void statictisBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void spinBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void backMapBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void nextMapBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    // A level icon's "arrow_A" or "arrow_S": opens the briefing of the level it carries.
    void playBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);

    // The saved key of the flag that a level's path has been revealed.
    static std::string pathRevealedKey(int level);
    // Whether the unlock conversation is showing (every button and the back key wait for it).
    bool isConversationShowing() const;

    // ---- fields ----
    eng::ui::Text* moneyLabel = nullptr;
    eng::ui::Text* coinLabel = nullptr;
    eng::Node* mapHolder = nullptr;
    eng::ui::Button* backMapButton = nullptr;
    eng::ui::Button* nextMapButton = nullptr;
    int currentCity = 1;
    NodeConversation* conversation = nullptr;
    bool canSelectLevel = false;

protected:
    LayerSelectLevel() = default;

private:
    void attachButtons(eng::Node* hud);
    void layoutForRatio(eng::Node* hud);
    // The icons of the city's levels; the path of the last shown level that has one, or none.
    eng::Node* placeLevels(eng::Node* city, int stars, int need, int done);
    void closeTopOverlay();
    // The common start of a map button: the end of a touch with no conversation showing, and the click.
    bool acceptTap(eng::ui::TouchEventType type);
    eng::Node* hudNode = nullptr;
    // A path reveal waits for its conversation: no second reveal starts meanwhile.
    bool revealPending = false;
};

// Animates one path and the icon at its end (the path's user object): the dots pop in one after another,
// then the icon. Returns the seconds until that is over, plus a margin.
float showPathMap(eng::Node* path);

// A grid layout node: items fill cells row by row from the top left. Nothing in the game uses it.
class MyListView : public eng::Node {
public:
    static MyListView* create(int columns, int rows);
    void addItem(eng::Node* item);

    int columns = 1;
    int rows = 1;
    std::vector<eng::Node*> items;

    ~MyListView() override;

protected:
    MyListView() = default;
};
