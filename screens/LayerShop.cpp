// The shop's frame: placement and layout, balances, tabs, the hero preview, the alert box and closing.
#include "screens/LayerShop.h"

#include <new>

#include "battle/Player.h"
#include "core/Factory.h"
#include "core/Kit.h"
#include "core/NodeLookup.h"
#include "core/OverlayKit.h"
#include "core/SaveLoadData.h"
#include "core/VisibleRect.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/designer/Timeline.h"
#include "engine/scene/Creation.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "screens/LoadoutKit.h"

namespace {

// Runs the frame that the shop's four tabs share. init places the boards and balances, and onEnter
// picks the list margin and opens the stored tab. Every opening passes through openTab, which
// hides the other panels, swaps the hero preview with the free-coin button, and builds a panel
// only while its pointer is null. The panel builders use addListPanel, ListRows::add and
// bindRowButton to turn the list's first item into one row per record.
const char* const kShopFile = "layer_shop.csb";

// Moves the named child of the parent along x by dx.
void shiftX(eng::Node* parent, const std::string& path, float dx) {
    // The move is relative, so it adds to whatever position earlier layout steps left. A path that
    // is not found is skipped.
    if (eng::Node* node = getNodeByPath(parent, path)) node->setPositionX(node->getPositionX() + dx);
}

}  // namespace

LayerShop* LayerShop::create() {
    return eng::finishCreation(new (std::nothrow) LayerShop());
}

LayerShop::~LayerShop() {
    // Gives back the shop's own reference to the preview hero; player is null when addPlayer never
    // got as far as creating one.
    if (player) player->release();
}

bool LayerShop::init() {
    if (!Layer::init()) return false;
    eng::Node* root = showLayout(eng::DesignerLoader::createNode(kShopFile));
    board = root ? root->getChildByName("Board") : nullptr;
    // Without a board the shop still opens, only empty: the node pointers stay null, and the later
    // steps test them before use.
    if (!board) return true;
    OverlayKit::attach(board, "closeBtn", this, &LayerShop::closeBtnCallBack);
    avatarNode = getNodeByPath(board, "leftBoard/avatar");
    dataNode = getNodeByPath(board, "rightBoard/data");
    eng::Node* top = board->getChildByName("topBoard");
    using Handler = void (LayerShop::*)(eng::Ref*, eng::ui::TouchEventType);
    // This order is a contract with openTab, which picks the button by position: weapons 0,
    // character 1, coins 2, boots 3. Reordering the entries here needs the same change there.
    const std::pair<const char*, Handler> tabs[] = {{"weaponBtn", &LayerShop::weaponDataBtnCallBack},
                                                    {"characterBtn", &LayerShop::characterDataBtnCallBack},
                                                    {"coinBtn", &LayerShop::coinDataBtnCallBack},
                                                    {"bootsBtn", &LayerShop::bootsDataBtnCallBack}};
    for (const auto& tab : tabs) {
        if (eng::ui::Widget* button = OverlayKit::attach(top, tab.first, this, tab.second))
            tabButtons.pushBack(button);
    }

    const float ratio = Kit::getRatio();
    // The screen edges are converted into the board's own coordinates, because the children's
    // positions are relative to the board. The ratio is compared exactly here and below, so a
    // branch is taken only when getRatio returns that very value.
    if (ratio != 1.333f) {
        const float left = board->convertToNodeSpace(VisibleRect::left()).x;
        const float right = board->convertToNodeSpace(VisibleRect::right()).x;
        for (const char* name : {"topBoard", "leftBoard", "rightBoard"}) {
            if (eng::Node* node = board->getChildByName(name)) node->setPositionX(left);
        }
        if (eng::Node* close = board->getChildByName("closeBtn")) close->setPositionX(right - 80);
    }
    coinLabel = dynamic_cast<eng::ui::Text*>(getNodeByPath(board, "topBoard/bar_coin/coinLb"));
    moneyLabel = dynamic_cast<eng::ui::Text*>(getNodeByPath(board, "topBoard/bar_dollar/moneyLb"));
    refreshMoney(SaveLoadData::loadTotalMoney(0));
    refreshCoins(SaveLoadData::loadTotalCoin(0));

    const float visibleWidth = VisibleRect::getVisibleWidth();
    float shift = 0;
    if (ratio == 1.5f) {
        // Half of the width missing from 1280, plus 30. With a visible width of 1080 this is 200 *
        // 0.5 + 30 = 130, so both balance bars move 130 to the left below.
        shift = (1280 - visibleWidth) * 0.5f + 30;
        const std::pair<const char*, float> moves[] = {{"topBoard/bootsBtn", -20},
                                                       {"topBoard/weaponBtn", -40},
                                                       {"topBoard/characterBtn", -60},
                                                       {"topBoard/coinBtn", -80},
                                                       {"closeBtn", 10},
                                                       {"leftBoard", -20},
                                                       {"rightBoard", -30}};
        // Runs after the boards were aligned to the left edge, so leftBoard ends 20 to the left of
        // that edge and closeBtn 70 from the right one (80 - 10).
        for (const auto& move : moves) shiftX(board, move.first, move.second);
    } else if (ratio == 1.666f) {
        shift = (1280 - visibleWidth) * 0.5f;
    } else if (ratio == 1.6f) {
        shift = (1280 - visibleWidth) * 0.5f + 5;
        shiftX(board, "leftBoard", -20);
        shiftX(board, "rightBoard", -30);
    }
    // For a ratio without a branch above, shift is still 0 and the bars stay where the layout put
    // them.
    shiftX(board, "topBoard/bar_coin", -shift);
    shiftX(board, "topBoard/bar_dollar", -shift);

    loadCharacterUpgrade();
    return true;
}

void LayerShop::onEnter() {
    Layer::onEnter();
    const float ratio = Kit::getRatio();
    if (ratio == 1.6f || ratio == 1.5f) {
        // The margin is chosen before the stored tab opens, since addListPanel reads it only while
        // building a panel; changing it later does not resize a list that already exists.
        listMargin = 330;
    } else if (ratio == 1.333f) {
        listMargin = 230;
    } else {
        listMargin = 360;
    }
    // With nothing stored the value is 0, which is no Tab number, so it falls to the default
    // branch together with TAB_BOOTS.
    switch (SaveLoadData::loadCurrentShop(0)) {
        case TAB_CHARACTER:
            loadCharacterUpgrade();
            break;
        case TAB_WEAPON:
            loadWeaponUpgrade();
            break;
        case TAB_COIN:
            loadBuyCoin();
            break;
        default:
            loadBootsData();
            break;
    }
}

void LayerShop::addToCurrentScene() {
    joinScene();
}

void LayerShop::removeThis() {
    leaveNow();
}

bool LayerShop::have() {
    return inScene(kPlace.name);
}

// ---- tabs ----

void LayerShop::loadCharacterUpgrade() {
    openTab(TAB_CHARACTER);
}

void LayerShop::loadWeaponUpgrade() {
    openTab(TAB_WEAPON);
}

void LayerShop::loadBuyCoin() {
    openTab(TAB_COIN);
}

void LayerShop::loadBootsData() {
    openTab(TAB_BOOTS);
}

// Null means that the tab has no panel yet, either because it was never opened or because
// addListPanel could not place it; openTab then builds it.
eng::Node* LayerShop::panelOf(Tab tab) const {
    switch (tab) {
        case TAB_CHARACTER:
            return characterPanel;
        case TAB_WEAPON:
            return weaponPanel;
        case TAB_COIN:
            return coinPanel;
        case TAB_BOOTS:
            return bootsPanel;
    }
    return nullptr;
}

// Marks the tab's button, hides the other panels, then either shows the existing panel and returns
// or prepares the avatar area and builds the panel. Opening the tab that is already open changes
// nothing visible.
void LayerShop::openTab(Tab tab) {
    // The tab buttons are kept in the order weapons, character, coins, boots.
    const int buttonIndex = tab == TAB_WEAPON ? 0 : tab == TAB_CHARACTER ? 1 : tab == TAB_COIN ? 2 : 3;
    // The size check covers a layout with missing buttons. A null button makes setEnableButtons
    // show every tab as unselected.
    eng::Node* button =
        buttonIndex < static_cast<int>(tabButtons.size()) ? tabButtons.at(buttonIndex) : nullptr;
    setEnableButtons(button);
    for (Tab other : {TAB_CHARACTER, TAB_COIN, TAB_WEAPON, TAB_BOOTS}) {
        eng::Node* panel = panelOf(other);
        if (other != tab && panel) panel->setVisible(false);
    }
    // The hero and the free-coin button share the avatar area, so exactly one of them is meant to
    // show: the hero for character and weapons, the button for coins and boots.
    const bool showsHero = tab == TAB_CHARACTER || tab == TAB_WEAPON;
    eng::Node* freeCoin = avatarNode ? avatarNode->getChildByName("FreeCoin") : nullptr;
    if (eng::Node* panel = panelOf(tab)) {
        panel->setVisible(true);
        if (player && player->node) player->node->setVisible(showsHero);
        if (freeCoin) freeCoin->setVisible(!showsHero);
        return;
    }
    // First opening: addPlayer and addFreeCoin create their node or show the one already there, so
    // two tabs can ask for the same one. The other occupant is hidden only if it exists.
    if (showsHero) {
        addPlayer();
        if (freeCoin) freeCoin->setVisible(false);
    } else {
        addFreeCoin(avatarNode);
        if (player && player->node) player->node->setVisible(false);
    }
    switch (tab) {
        case TAB_CHARACTER:
            buildCharacterPanel();
            break;
        case TAB_WEAPON:
            buildWeaponPanel();
            break;
        case TAB_COIN:
            buildCoinPanel();
            break;
        case TAB_BOOTS:
            buildBootsPanel();
            break;
    }
}

void LayerShop::weaponDataBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    // The tab is stored here and not in openTab, so openings made by init or by other screens
    // leave the player's last choice untouched.
    SaveLoadData::saveCurrentShop(TAB_WEAPON);
    loadWeaponUpgrade();
}

void LayerShop::characterDataBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    SaveLoadData::saveCurrentShop(TAB_CHARACTER);
    loadCharacterUpgrade();
}

void LayerShop::coinDataBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    SaveLoadData::saveCurrentShop(TAB_COIN);
    loadBuyCoin();
}

void LayerShop::bootsDataBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    SaveLoadData::saveCurrentShop(TAB_BOOTS);
    loadBootsData();
}

void LayerShop::closeBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    // The save precedes the removal, after which this object may no longer exist.
    SaveLoadData::saveAll();
    removeThis();
}

void LayerShop::setEnableButtons(eng::Node* button) {
    for (eng::Node* tab : tabButtons) {
        const bool marked = tab == button;
        if (eng::Node* enable = tab->getChildByName("enable")) enable->setVisible(marked);
        if (eng::Node* disable = tab->getChildByName("disable")) disable->setVisible(!marked);
    }
}

// Leaves rows.model null on every failure, so callers need to test only that. The panel pointer is
// set back to null when the panel cannot be placed, which lets the next opening try again; a panel
// placed without a list keeps its pointer and is only shown from then on.
LayerShop::ListRows LayerShop::addListPanel(const std::string& file, eng::Node*& panel) {
    ListRows rows;
    panel = Factory::getInstance()->getNode(file);
    if (!panel || !dataNode) {
        panel = nullptr;
        return rows;
    }
    // The node may still hang under an earlier parent, and a node can have only one. Detaching
    // without clean-up keeps its actions and callbacks.
    panel->removeFromParentAndCleanup(false);
    dataNode->addChild(panel);
    rows.list = dynamic_cast<eng::ui::ListView*>(panel->getChildByName("list"));
    if (!rows.list) return rows;
    // Only the width follows the screen: a visible width of 1280 with a margin of 360 gives a list
    // 920 wide.
    rows.list->setContentSize(
        eng::Size(VisibleRect::getVisibleWidth() - listMargin, rows.list->getContentSize().height));
    rows.model = rows.list->getItem(0);
    if (!rows.model) return rows;
    // The template leaves the list and lives as long as the panel's build needs it.
    rows.model->retain();
    rows.model->autorelease();
    rows.list->removeItem(0);
    return rows;
}

eng::ui::Widget* LayerShop::ListRows::add() {
    // Needs a non-null model. next starts at 0 and grows by one per clone, so rows appear in the
    // order of the add calls.
    eng::ui::Widget* row = model->clone();
    list->insertCustomItem(row, next++);
    return row;
}

eng::ui::Button* LayerShop::bindRowButton(eng::Node* row, const char* name, eng::Ref* record,
                                          void (LayerShop::*handler)(eng::Ref*, eng::ui::TouchEventType)) {
    auto* button = dynamic_cast<eng::ui::Button*>(LoadoutKit::childNamed(row, name));
    if (!button) return nullptr;
    // The button carries its record, so a handler can find what was tapped from the sender alone.
    // The record has to be set before touches arrive.
    button->setUserObject(record);
    button->addTouchEventListener(
        [this, handler](eng::Ref* s, eng::ui::TouchEventType t) { (this->*handler)(s, t); });
    return button;
}

// ---- the hero preview ----

void LayerShop::addPlayer() {
    // The hero is made once and afterwards only shown. Its node is tested separately, because
    // player stays set even when the node could not be loaded.
    if (player) {
        if (player->node) player->node->setVisible(true);
        return;
    }
    // Tested before creating the hero, so that a shop without an avatar area does not end up with
    // a player that has no place.
    if (!avatarNode) return;
    player = Player::create();
    player->setupPlayer();
    eng::Node* node = Factory::getInstance()->getNode(Player::fileName());
    if (!node) return;
    node->removeFromParentAndCleanup(false);
    // A negative x scale mirrors the figure horizontally.
    node->setScaleX(-1);
    avatarNode->addChild(node, 1, "Player");
    player->setSprite(node, true);
    // The preview hero belongs to no battle, so its game pointer is cleared before it is given a
    // weapon and its idle pose.
    player->game = nullptr;
    player->setWeaponGun();
    player->idel(false);
}

// ---- balances ----

void LayerShop::refreshCoins(int coins) {
    // Takes the new balance from the caller and does not read the store, so the caller has to save
    // the same number itself.
    if (coinLabel) coinLabel->setString(OverlayKit::number(coins));
    LoadoutKit::mapCoins(coins);
}

void LayerShop::refreshMoney(int money) {
    if (moneyLabel) moneyLabel->setString(OverlayKit::number(money));
    LoadoutKit::mapMoney(money);
}

// ---- the alert box ----

void LayerShop::alert(const std::string& text) {
    // The text is kept in a member and read only when the delay ends. Two alerts 0.1 s apart
    // therefore open two boxes, both with the second text.
    alertText = text;
    // The delay runs as an action of this layer, so removing the shop with clean-up cancels an
    // alert still waiting. The closing nullptr ends the argument list of the sequence.
    runAction(eng::Sequence::create(eng::DelayTime::create(0.2f),
                                    eng::CallFunc::create([this] { showShopAlert(); }), nullptr));
}

void LayerShop::showShopAlert() {
    OverlayKit::showAlert(this, alertText);
}
