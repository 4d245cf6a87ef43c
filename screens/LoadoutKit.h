// Small shared steps of the briefing and its pop-ups (weapon and boost pickers, bullet packs, the
// not-enough-funds offer): finding the briefing, the level map's balance labels, the offer for a shortfall,
// the purchase sounds and the pickers' layout by screen ratio.
#pragma once

#include <string>

#include "core/OverlayKit.h"
#include "engine/base/RefContainers.h"
#include "engine/ui/Widget.h"

namespace eng {
class Node;
class Ref;
namespace ui {
class ListView;
class Text;
class Widget;
}  // namespace ui
}  // namespace eng

class DataBoots;
class LayerMissionInfo;

class LoadoutKit {
public:
    // The briefing the pop-ups act on: the running scene's child "LayerMissionInfo", or else the child
    // "LayerMissionInfo" of the running scene's child "LayerGamePlay"; none when neither is there.
    static LayerMissionInfo* findBriefing();
    // Writes the balance into the level map's label when the map is a child of the running scene.
    static void mapCoins(int coins);
    static void mapMoney(int money);
    // A new not-enough-funds offer on the running scene for a shortfall of coins or of money.
    static void offerCoins(int need);
    static void offerMoney(int need);
    // The direct child of that name when it is a text widget; else the first text of that name below.
    static eng::ui::Text* textNamed(eng::Node* parent, const std::string& name);
    // The direct child of that name, or else the first node of that name anywhere below.
    static eng::Node* childNamed(eng::Node* parent, const std::string& name);
    // Sets the named text below the parent, when there is one.
    static void setText(eng::Node* parent, const std::string& name, const std::string& text);
    // Shows or hides the named node below the parent, when there is one.
    static void setVisible(eng::Node* parent, const std::string& name, bool visible);
    // The boots record (boost item or bullet pack) a buy button carries, when it may be sold: a record
    // without a price or a number in the table would be free or give nothing, so it is refused with a line
    // in the engine's log. None otherwise.
    static DataBoots* bootsForSale(eng::Ref* button);
    // Pays a price in coins (or money): when the balance is short, opens the offer for the shortfall, plays
    // the click and returns false; otherwise takes the price, writes the new balance into the label (when
    // given) and into the level map's, and returns true.
    static bool pay(bool inMoney, int price, eng::ui::Text* label);
    // "sfx/buy_success_2.mp3".
    static void purchased();
    // A count owned as a row shows it: "%d" from 1 up, the empty text below.
    static std::string ownedText(int count);
    // The pickers' frame: the list as wide as the screen less 40 at its left edge plus 20 (except on 4:3
    // screens), the close button at the right edge less 85, the coin and money bars showing the balances
    // and shifted left by the ratio's amount. Returns the two balance labels through the out-parameters,
    // and the list "board/list" (none without one).
    static eng::ui::ListView* layoutPicker(eng::Node* root, eng::ui::Text** coinLabel,
                                           eng::ui::Text** moneyLabel);

    template <class T>
    using Handler = void (T::*)(eng::Ref*, eng::ui::TouchEventType);
    // A picker's set-up on its shown designer node: the frame laid out (layoutPicker) and "board/closeBtn"
    // bound to the picker's close handler. Returns the list.
    template <class T>
    static eng::ui::ListView* setUpPicker(T* picker, eng::Node* root, Handler<T> close,
                                          eng::ui::Text** coinLabel, eng::ui::Text** moneyLabel) {
        eng::ui::ListView* list = layoutPicker(root, coinLabel, moneyLabel);
        OverlayKit::attach(root ? root->getChildByName("board") : nullptr, "closeBtn", picker, close);
        return list;
    }
    // A filled picker row into the list at `index` (then counted on): the record on the row and on its
    // "buyBtn", the button's touches to `buy`, the row's (touch-enabled) to `select`.
    template <class T>
    static void addPickerRow(eng::ui::ListView* list, eng::ui::Widget* row, long& index, eng::Ref* record,
                             T* picker, Handler<T> buy, Handler<T> select) {
        if (eng::ui::Widget* button = OverlayKit::attach(row, "buyBtn", picker, buy))
            button->setUserObject(record);
        row->setUserObject(record);
        row->setTouchEnabled(true);
        row->addTouchEventListener([picker, select](eng::Ref* sender, eng::ui::TouchEventType type) {
            (picker->*select)(sender, type);
        });
        insertRow(list, row, index++);
    }
    // Puts the row into the list at the index.
    static void insertRow(eng::ui::ListView* list, eng::ui::Widget* row, long index);
    // Takes the list's one template row out of it and hands it over held; none without a list or a row.
    static eng::RefPtr<eng::ui::Widget> takeTemplate(eng::ui::ListView* list);
    // How far the pickers' balance bars move left at the screen's ratio.
    static float barShift();
};
