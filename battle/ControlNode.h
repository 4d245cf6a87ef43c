// The on-screen controls of a battle: two move areas, fire, beat, gun and melee switches, one button per
// chosen boost, and taps on the street that jump the hero into a car or a house.
#pragma once

#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

namespace eng {
class Event;
class EventCustom;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace eng

class MainGame;
class Player;

// Held directions (the hero's PlayerMoveState values).
enum ControlHeldDirection { CONTROL_HELD_NONE = 1, CONTROL_HELD_LEFT = 2, CONTROL_HELD_RIGHT = 3 };

// Input is ignored while the conversation box is shown (or the battle has none yet), before the battle
// controller enables the controls, while the hero is jumping into a house or walking off, once the battle
// is decided, and while a pause, game-over, win or briefing overlay is open. Exceptions: the melee switch
// always acts; before the controls are enabled a finger on a move area is remembered as the held
// direction; letting go of the fire button (on it or beside it) always stops the shooting.
class ControlNode : public eng::Node {
public:
    static ControlNode* create();
    ~ControlNode() override;
    bool init() override;

    // ---- Links and state set by the battle --------------------------------------------------------------
    void setMainGame(MainGame* game) { mainGame = game; }
    MainGame* getMainGame() const { return mainGame; }
    void setPlayer(Player* hero) { player = hero; }
    Player* getPlayer() const { return player; }
    void setEnabled(bool on) { enabled = on; }
    bool isEnabled() const { return enabled; }
    // 1 released, 2 left, 3 right: what the finger holds while the controls are disabled.
    int getHeldDirection() const { return heldDirection; }
    void setHeldDirection(int direction) { heldDirection = direction; }

    // ---- Operations
    // ---------------------------------------------------------------------------------------- Applies a
    // touch at a screen point to the move areas; true when the point is inside one of them.
    bool move(const eng::Vec2& point);
    // Builds one button per chosen boost from the template; once when play starts.
    void loadBoots();
    // Shows the gun switch with the icon of the weapon; nothing for a weapon without an upgrade record.
    void setIconWeapon(const std::string& key);

    // ---- Touch listener
    // ------------------------------------------------------------------------------------
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    // ---- Button handlers
    // -----------------------------------------------------------------------------------
    void beatBtnCallBack(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void fireBtnCallBack(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void changeGunBtnCallBack(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void changeMeleeBtnCallBack(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void itemBtnCallBack(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Button versions of the move areas; the layout has no such buttons.
    void leftBtnCallBack(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void rightBtnCallBack(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Does nothing; false.
    bool fire(const eng::Vec2& point);

    // ---- Tutorial events
    // -----------------------------------------------------------------------------------
    void tutControllerMoveEvent(eng::EventCustom* event);
    void tutControllerShootEvent(eng::EventCustom* event);

    // ---- Look-ups for the battle and tests ----------------------------------------------------------------
    eng::Node* getLayoutNode() const { return layoutNode; }
    eng::Node* getLeftMove() const { return leftMove; }
    eng::Node* getRightMove() const { return rightMove; }
    eng::ui::Button* getBeatButton() const { return beatBtn; }
    eng::ui::Button* getFireButton() const { return fireBtn; }
    eng::ui::Button* getChangeGunButton() const { return changeGunBtn; }
    eng::ui::Button* getChangeMeleeButton() const { return changeMeleeBtn; }
    eng::ui::Button* getItemTemplate() const { return itemBtn; }
    // The boost buttons in the order they were built (first one rightmost).
    const eng::Vector<eng::ui::Button*>& getBoostButtons() const { return boostButtons; }

protected:
    ControlNode() = default;

private:
    // The conversation box holds the controls (shown, or not there yet).
    bool conversationHolds() const;
    // A pause, game-over, win or briefing overlay is open over the battle.
    bool overlayOpen() const;
    // The common refusal of beat and fire.
    bool attackRefused() const;
    bool battleDecided() const;
    void walk(int direction);
    // The button form of a move area (direction 2 left, 3 right).
    void sideButton(int direction, eng::ui::Widget::TouchEventType type);
    void showHand(eng::Node* target, const char* analyticsEvent);
    void refreshBoostButton(eng::ui::Button* button, int owned);

    eng::Node* layoutNode = nullptr;  // held by the tree
    eng::Node* leftMove = nullptr;
    eng::Node* rightMove = nullptr;
    eng::ui::Button* beatBtn = nullptr;
    eng::ui::Button* fireBtn = nullptr;
    eng::ui::Button* changeGunBtn = nullptr;
    eng::ui::Button* changeMeleeBtn = nullptr;
    eng::ui::Button* itemBtn = nullptr;
    eng::Vector<eng::ui::Button*> boostButtons;

    MainGame* mainGame = nullptr;  // not owned
    Player* player = nullptr;      // not owned
    bool enabled = false;
    int heldDirection = CONTROL_HELD_NONE;
};
