// The shop: an overlay with four tabs - coins (coin packs and the free-coin video), weapons (unlock, buy and
// upgrade), character (the hero's three statistics) and boots (boost items and bullet packs) - with the
// balances at the top, a preview of the hero holding the weapon last touched, and a small alert box.
#pragma once

#include <string>

#include "core/Overlay.h"
#include "engine/base/RefContainers.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace eng {
namespace ui {
class Button;
class ListView;
class Text;
class Widget;
}  // namespace ui
}  // namespace eng

class Player;

// Use: create(); addToCurrentScene(); then, when a given tab is wanted, one of the tab openers. Entering the
// stage opens the tab stored by the tab buttons (boots on a first visit); the openers called by other screens
// (the level map's coin bar, the briefing's recommendations) do not store it.
//
// Each tab panel is built on the first opening of its tab and then only shown or hidden: its rows keep what
// their handlers last wrote. Tab numbers in the saved progress: 1 coins, 2 weapons, 3 character, 4 boots.
//
// Rows: the weapons tab lists "weaponUpgrade.json" (unlock with money, buy with coins, upgrade with coins
// step by step to "Max"); the character tab lists "characterUpgrade.json" (each step paid in money); the
// boots tab lists "boots.json" (key "bullet": a bullet pack); the coin tab lists "coinData.json" (its buy
// buttons only click). Short of funds, a purchase opens LayerNotEnoughCoin with the exact shortfall.
//
// The free coins: a rewarded video; its reward is credited on the main thread and written to the save file
// whether or not the shop is still open (grantFreeCoin); the labels and the alert follow only when it is.
class LayerShop : public Overlay<eng::Layer> {
public:
    static constexpr OverlayPlace kPlace{"LayerShop", 4, false};
    enum Tab { TAB_COIN = 1, TAB_WEAPON = 2, TAB_CHARACTER = 3, TAB_BOOTS = 4 };

    static LayerShop* create();
    ~LayerShop() override;
    // Shows "layer_shop.csb" laid out for the screen ratio with the balances, and builds the character tab.
    bool init() override;
    // Sets the list margin for the ratio and opens the stored tab.
    void onEnter() override;

    // Adds it to the running scene at z-order 4 under "LayerShop".
    void addToCurrentScene();
    // Removes it from its parent with clean-up, without writing the save file (the level map's back key).
    void removeThis();
    // True when the running scene has a child "LayerShop".
    static bool have();

    // Open a tab (building it the first time); the tab is not stored.
    void loadCharacterUpgrade();
    void loadWeaponUpgrade();
    void loadBuyCoin();
    void loadBootsData();

    // The tab buttons: click, store the tab number, open the tab.
    void weaponDataBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void characterDataBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void coinDataBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void bootsDataBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    // Click, write the save file, remove the shop.
    void closeBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);

    // Each tab button's "enable" child shows exactly for the given button, "disable" for the others.
    void setEnableButtons(eng::Node* button);
    // The hero preview in the avatar area, made on first need.
    void addPlayer();
    // Shows the text in the alert box 0.2 s later.
    void alert(const std::string& text);
    void showShopAlert();

    // ---- weapons and character ----
    void upgradeWeaponBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    // A touch on a weapon row: the preview takes that weapon.
    void weaponSelectBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void upgradeCharacterBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);

    // ---- boots, coins and free coins ----
    void bootsBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void buyCoinBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void freeCoinBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    // Puts the free-coin button ("cos/node_freecoin.csb" as "FreeCoin") under the node, or shows it there.
    void addFreeCoin(eng::Node* node);
    // The reward of a free-coin video. On the main thread (posted there when called from another one):
    // a completed video adds rewardValue coins (a negative value counts 0) and writes the save file; the
    // shop's and the level map's coin labels and the shop's alert follow when they are there.
    static void grantFreeCoin(bool isComplete, int rewardValue);

    // ---- fields ----
    eng::ui::Text* coinLabel = nullptr;
    eng::ui::Text* moneyLabel = nullptr;
    eng::Node* board = nullptr;
    eng::Node* avatarNode = nullptr;
    eng::Node* dataNode = nullptr;
    eng::Node* characterPanel = nullptr;
    eng::Node* coinPanel = nullptr;
    eng::Node* weaponPanel = nullptr;
    eng::Node* bootsPanel = nullptr;
    // weapons, character, coins, boots; retained.
    eng::Vector<eng::Node*> tabButtons;
    float listMargin = 360;
    Player* player = nullptr;  // owned

protected:
    LayerShop() : Overlay(kPlace) {}

private:
    void openTab(Tab tab);
    eng::Node* panelOf(Tab tab) const;
    // A tab's list being filled: the list, its row template and the next row's index.
    struct ListRows {
        eng::ui::ListView* list = nullptr;
        eng::ui::Widget* model = nullptr;
        long next = 0;
        // A clone of the template put into the list after the rows before it.
        eng::ui::Widget* add();
    };
    // The node-cache panel of the tab added to the data node, with its list sized and its first item taken
    // out as the row template (no template when the panel has no list or the list no item).
    ListRows addListPanel(const std::string& file, eng::Node*& panel);
    // The button of that name below the row carrying the record, its touches going to the handler; the
    // button, or none.
    eng::ui::Button* bindRowButton(eng::Node* row, const char* name, eng::Ref* record,
                                   void (LayerShop::*handler)(eng::Ref*, eng::ui::TouchEventType));
    void buildCharacterPanel();
    void buildWeaponPanel();
    void buildBootsPanel();
    void buildCoinPanel();
    // The shop's label and, when the level map runs, the map's label.
    void refreshCoins(int coins);
    void refreshMoney(int money);
    std::string alertText;
};
