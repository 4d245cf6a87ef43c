// Small shared steps of the briefing and its pop-ups.
#include "screens/LoadoutKit.h"

#include "battle/LayerGamePlay.h"
#include "core/DataBoots.h"
#include "core/Kit.h"
#include "core/OverlayKit.h"
#include "core/SaveLoadData.h"
#include "core/Sound.h"
#include "core/TextConvert.h"
#include "core/VisibleRect.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "screens/LayerMissionInfo.h"
#include "screens/LayerNotEnoughCoin.h"
#include "screens/LayerSelectLevel.h"

// Gathers helpers that keep no state: each finds its nodes in the running scene or below a given
// parent, and reads balances from the saved data when needed. Lookups give null when a node is
// absent and the setters then do nothing, so callers can chain them. For a sale, bootsForSale()
// vets the record on the button and pay() either takes the price or opens the offer. For a picker,
// layoutPicker() fits the frame to the screen and takeTemplate() hands over the model row. The
// briefing is sought in the scene first, then under the battle layer.
LayerMissionInfo* LoadoutKit::findBriefing() {
    const char* name = LayerMissionInfo::kPlace.name;
    if (auto* briefing = LayerMissionInfo::fromScene<LayerMissionInfo>(name)) return briefing;
    eng::Node* battle = LayerGamePlay::current();
    return battle ? dynamic_cast<LayerMissionInfo*>(battle->getChildByName(name)) : nullptr;
}

// Changes the label only; saving the balance is a separate step, as in pay().
void LoadoutKit::mapCoins(int coins) {
    if (LayerSelectLevel* map = LayerSelectLevel::current()) map->setCoinText(coins);
}

void LoadoutKit::mapMoney(int money) {
    if (LayerSelectLevel* map = LayerSelectLevel::current()) map->setMoneyText(money);
}

namespace {
LayerNotEnoughCoin* newOffer() {
    LayerNotEnoughCoin* offer = LayerNotEnoughCoin::create();
    // The offer joins the scene before its amount is filled in by offerCoins() or offerMoney().
    if (offer) offer->addToCurrentScene();
    return offer;
}
}  // namespace

void LoadoutKit::offerCoins(int need) {
    if (LayerNotEnoughCoin* offer = newOffer()) offer->loadCoin(need);
}

void LoadoutKit::offerMoney(int need) {
    if (LayerNotEnoughCoin* offer = newOffer()) offer->loadMoney(need);
}

eng::Node* LoadoutKit::childNamed(eng::Node* parent, const std::string& name) {
    if (!parent) return nullptr;
    if (eng::Node* direct = parent->getChildByName(name)) return direct;
    // The search goes depth first: a match deep inside the first child is found before a shallower
    // one inside the second. Names that repeat within a layout therefore depend on child order.
    for (eng::Node* child : parent->getChildren()) {
        if (eng::Node* found = childNamed(child, name)) return found;
    }
    return nullptr;
}

eng::ui::Text* LoadoutKit::textNamed(eng::Node* parent, const std::string& name) {
    // The cast applies to the one node found by name. If that node is not a text, the result is
    // null and the search does not go on.
    return dynamic_cast<eng::ui::Text*>(childNamed(parent, name));
}

void LoadoutKit::setText(eng::Node* parent, const std::string& name, const std::string& text) {
    if (eng::ui::Text* label = textNamed(parent, name)) label->setString(text);
}

void LoadoutKit::setVisible(eng::Node* parent, const std::string& name, bool visible) {
    if (eng::Node* node = childNamed(parent, name)) node->setVisible(visible);
}

DataBoots* LoadoutKit::bootsForSale(eng::Ref* button) {
    auto* node = dynamic_cast<eng::Node*>(button);
    // addPickerRow() puts the record on the button. A sender that is no node, or carries another
    // type of object, ends as null here.
    auto* record = node ? dynamic_cast<DataBoots*>(node->getUserObject()) : nullptr;
    if (!record) return nullptr;
    if (record->price <= 0 || record->number <= 0) {
        eng::log("\"%s\" (%s) has no price or no number in the table; not sold", record->name.c_str(),
                 record->key.c_str());
        return nullptr;
    }
    return record;
}

bool LoadoutKit::pay(bool inMoney, int price, eng::ui::Text* label) {
    const int balance = inMoney ? SaveLoadData::loadTotalMoney(0) : SaveLoadData::loadTotalCoin(0);
    // A price equal to the balance is accepted and leaves 0. With a price of 500 and a balance of
    // 320, the offer is for 180 and nothing is saved.
    if (price > balance) {
        if (inMoney) {
            offerMoney(price - balance);
        } else {
            offerCoins(price - balance);
        }
        OverlayKit::click();
        return false;
    }
    const int left = balance - price;
    if (inMoney) {
        // The new balance is saved before the labels are written, so the map and the picker both
        // show the stored amount.
        SaveLoadData::saveTotalMoney(left);
        mapMoney(left);
    } else {
        SaveLoadData::saveTotalCoin(left);
        mapCoins(left);
    }
    if (label) label->setString(intToStr(left));
    return true;
}

void LoadoutKit::purchased() {
    Sound::getInstance()->PlaySoundEffect("sfx/buy_success_2.mp3");
}

std::string LoadoutKit::ownedText(int count) {
    return count < 1 ? std::string() : intToStr(count);
}

float LoadoutKit::barShift() {
    const float ratio = Kit::getRatio();
    // Half of the part of a 1280-wide layout that does not fit: a visible width of 1080 gives 100,
    // or 95 after the 5 taken off below.
    const float spare = (1280.0f - VisibleRect::getVisibleWidth()) * 0.5f;
    // Ratios are compared exactly with these literals; any other value gives no shift.
    if (ratio == 1.5f || ratio == 1.6f) return spare - 5;
    if (ratio == 1.666f) return spare;
    return 0;
}

eng::ui::ListView* LoadoutKit::layoutPicker(eng::Node* root, eng::ui::Text** coinLabel,
                                            eng::ui::Text** moneyLabel) {
    // The out-parameters are left untouched on this path, so callers should set them to null
    // beforehand.
    if (!root) return nullptr;
    eng::Node* board = root->getChildByName("board");
    if (board) {
        // The screen edges are converted because children are placed in the board's own
        // coordinates. For an unscaled board starting at x = 100, a screen edge at 0 becomes −100,
        // and the list goes to −80.
        const float left = board->convertToNodeSpace(VisibleRect::left()).x;
        const float right = board->convertToNodeSpace(VisibleRect::right()).x;
        if (eng::Node* list = board->getChildByName("list"); list && Kit::getRatio() != 1.333f) {
            list->setContentSize(
                eng::Size(VisibleRect::getVisibleWidth() - 40, list->getContentSize().height));
            list->setPositionX(left + 20);
        }
        if (eng::Node* close = board->getChildByName("closeBtn")) close->setPositionX(right - 85);
    }
    eng::Node* coinBar = root->getChildByName("bar_coin");
    eng::Node* moneyBar = root->getChildByName("bar_dollar");
    eng::ui::Text* coins = textNamed(coinBar, "coinLb");
    eng::ui::Text* money = textNamed(moneyBar, "moneyLb");
    if (coins) coins->setString(intToStr(SaveLoadData::loadTotalCoin(0)));
    if (money) money->setString(intToStr(SaveLoadData::loadTotalMoney(0)));
    const float shift = barShift();
    // The shift is relative to the current position, so a second call on the same node would move
    // the bars again.
    if (coinBar) coinBar->setPositionX(coinBar->getPositionX() - shift);
    if (moneyBar) moneyBar->setPositionX(moneyBar->getPositionX() - shift);
    if (coinLabel) *coinLabel = coins;
    if (moneyLabel) *moneyLabel = money;
    return board ? dynamic_cast<eng::ui::ListView*>(board->getChildByName("list")) : nullptr;
}

void LoadoutKit::insertRow(eng::ui::ListView* list, eng::ui::Widget* row, long index) {
    if (list && row) list->insertCustomItem(row, index);
}

eng::RefPtr<eng::ui::Widget> LoadoutKit::takeTemplate(eng::ui::ListView* list) {
    // The reference is taken before the removal; otherwise the row could be destroyed when the
    // list lets go of it.
    eng::RefPtr<eng::ui::Widget> model(list ? list->getItem(0) : nullptr);
    if (model) list->removeItem(0);
    return model;
}
