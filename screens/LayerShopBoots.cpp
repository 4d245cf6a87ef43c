// The shop's boots and coin tabs and the free-coin video.
#include <algorithm>
#include <string>

#include "core/DataBoots.h"
#include "core/DataCoinDefault.h"
#include "core/Factory.h"
#include "core/MyData.h"
#include "core/OverlayKit.h"
#include "core/SaveLoadData.h"
#include "engine/base/MainQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "screens/LayerShop.h"
#include "screens/LoadoutKit.h"
#include "services/RkAdsManager.h"
#include "services/Rklog.h"

namespace {

// Fills the boots and coin tabs from the MyData tables and pays out free coins. The panel builders
// clone one row per record and bind its button; a boots purchase then checks the record, takes the
// payment, credits the store and rewrites the row from it. The free-coin path is separate: the
// video's callback goes to the static grantFreeCoin, which moves to the main thread, saves the
// reward and looks the shop up by name, as it may have closed.
const char* const kBootsFile = "cos/shop_boots.csb";
const char* const kCoinFile = "cos/shop_buy_coin.csb";
const char* const kFreeCoinFile = "cos/node_freecoin.csb";
const char* const kBullet = "bullet";

void setImage(eng::Node* row, const char* name, const std::string& frame) {
    // PLIST makes the name refer to a frame of a loaded sprite sheet, not to an image file. A row
    // without such an image view is left as it is.
    if (auto* image = dynamic_cast<eng::ui::ImageView*>(LoadoutKit::childNamed(row, name)))
        image->loadTexture(frame, eng::ui::TextureResType::PLIST);
}

}  // namespace

// ---- boots ----

void LayerShop::buildBootsPanel() {
    MyData* data = MyData::getInstance();
    // The table is loaded before the loop reads it. If the panel yields no template, no rows are
    // made.
    data->loadDataBoots();
    ListRows rows = addListPanel(kBootsFile, bootsPanel);
    if (!rows.model) return;
    for (DataBoots* record : data->boots) {
        eng::ui::Widget* row = rows.add();
        // The row carries the record as well as its button: bootsBtnCallBack later walks the list
        // and recognises the bullet rows by it.
        row->setUserObject(record);
        LoadoutKit::setText(row, "name", record->name);
        setImage(row, "image", record->image);
        // The cast drops any fraction, so 2.9 would show as 2.
        LoadoutKit::setText(row, "valueText", OverlayKit::number(static_cast<int>(record->value)));
        LoadoutKit::setText(row, "coinValue", OverlayKit::number(record->price));
        LoadoutKit::setText(row, "note", record->note);
        // Bullets have a counter of their own in the store; every other item is counted under its
        // key.
        const int owned = record->key == kBullet ? SaveLoadData::loadNumberBullet(0)
                                                 : SaveLoadData::loadItem(record->key, 0);
        LoadoutKit::setText(row, "numberTxt", LoadoutKit::ownedText(owned));
        bindRowButton(row, "buyBtn", record, &LayerShop::bootsBtnCallBack);
    }
}

void LayerShop::bootsBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    // The same rule as the boost picker and the bullet packs: a row without a price or a number is not sold.
    DataBoots* record = LoadoutKit::bootsForSale(sender);
    if (!record || !button || !button->isEnabled()) return;
    // Payment comes before any credit: when pay returns false, the handler ends and the stock
    // stays unchanged.
    if (!LoadoutKit::pay(false, record->price, coinLabel)) return;
    eng::Node* row = button->getParent();
    if (record->key != kBullet) {
        // Boost items are bought silently.
        SaveLoadData::saveItem(record->key, record->number);
        // The count is read back from the store, so the label shows what saveItem left there.
        LoadoutKit::setText(row, "numberTxt", OverlayKit::number(SaveLoadData::loadItem(record->key, 0)));
        return;
    }
    // Bullets add to one common stock: 120 owned and a pack of 50 give 170.
    SaveLoadData::saveNumberBullet(SaveLoadData::loadNumberBullet(0) + record->number);
    const std::string stock = OverlayKit::number(SaveLoadData::loadNumberBullet(0));
    LoadoutKit::setText(row, "numberTxt", stock);
    auto* list = bootsPanel ? dynamic_cast<eng::ui::ListView*>(bootsPanel->getChildByName("list")) : nullptr;
    if (list) {
        // Several packs can share the key "bullet" and each row shows the same stock, so all of
        // them are rewritten, not just the tapped one.
        for (eng::ui::Widget* item : list->getItems()) {
            auto* pack = dynamic_cast<DataBoots*>(item->getUserObject());
            if (pack && pack->key == kBullet) LoadoutKit::setText(item, "numberTxt", stock);
        }
    }
    LoadoutKit::purchased();
}

// ---- coin packs ----

void LayerShop::buildCoinPanel() {
    MyData* data = MyData::getInstance();
    data->loadDataCoinDefault();
    ListRows rows = addListPanel(kCoinFile, coinPanel);
    if (!rows.model) return;
    for (DataCoinDefault* record : data->coinDefaults) {
        eng::ui::Widget* row = rows.add();
        setImage(row, "image", record->image);
        LoadoutKit::setText(row, "coinValue", OverlayKit::number(record->coin));
        LoadoutKit::setText(row, "name", record->name);
        LoadoutKit::setText(row, "note", record->note);
        // The price text sits below the button, so it is set only when the button was found.
        // Unlike a boots row, the row itself carries no record.
        if (eng::ui::Button* buy = bindRowButton(row, "buyBtn", record, &LayerShop::buyCoinBtnCallBack))
            LoadoutKit::setText(buy, "usdValue", record->usd);
    }
}

void LayerShop::buyCoinBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    // Only the click: there is no store to buy the pack from, and balances stay as they are.
    OverlayKit::click();
}

// ---- free coins ----

void LayerShop::addFreeCoin(eng::Node* node) {
    if (!node) return;
    // At most one button exists per node, found again by its name. That makes repeated calls
    // harmless when the coin and boots tabs both ask for it.
    if (eng::Node* existing = node->getChildByName("FreeCoin")) {
        existing->setVisible(true);
        return;
    }
    eng::Node* freeCoin = Factory::getInstance()->getNode(kFreeCoinFile);
    if (!freeCoin) return;
    freeCoin->removeFromParentAndCleanup(false);
    node->addChild(freeCoin, 1, "FreeCoin");
    OverlayKit::attach(freeCoin, "freeBtn", this, &LayerShop::freeCoinBtnCallBack);
}

void LayerShop::freeCoinBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    RkAdsManager* ads = RkAdsManager::getInstance();
    if (ads->isRewardAdReady()) {
        // The reward does not depend on this shop: it is paid even when the shop has closed meanwhile.
        ads->showRewardAd([](bool completed, int value) { grantFreeCoin(completed, value); });
    } else {
        alert("No free coin at this time, try again later");
    }
}

void LayerShop::grantFreeCoin(bool isComplete, int rewardValue) {
    // Off the main thread the call only posts itself, with both values copied, and returns. The
    // store and the labels are therefore touched on the main thread alone, and the reward is added
    // once.
    if (!eng::MainQueue::isMainThread()) {
        eng::MainQueue::post([isComplete, rewardValue] { grantFreeCoin(isComplete, rewardValue); });
        return;
    }
    Rklog::i("vungle play complete %d rewardValue %d", isComplete ? 1 : 0, rewardValue);
    // Looked up now and not remembered from the tap; null when no shop is open in the running
    // scene.
    auto* shop = dynamic_cast<LayerShop*>(OverlayKit::sceneChild("LayerShop"));
    std::string message;
    if (isComplete) {
        // A balance of 1000 and a reward of 200 give 1200; a reward of -5 counts as 0 and leaves
        // 1000.
        const int reward = std::max(0, rewardValue);
        const int coins = SaveLoadData::loadTotalCoin(0) + reward;
        SaveLoadData::saveTotalCoin(coins);
        // A watched video is paid for good, even if the game ends before the next screen saves.
        SaveLoadData::saveAll();
        // refreshCoins also updates the map's label, so the other branch calls mapCoins directly
        // only when there is no shop to do it.
        if (shop) {
            shop->refreshCoins(coins);
        } else {
            LoadoutKit::mapCoins(coins);
        }
        message = "You recieved " + std::to_string(reward) + " free coin";
    } else {
        message = "You haven't recieved coin because closed video soon!";
    }
    // Both outcomes are reported, but only in an open shop. A video closed early changes neither
    // the balance nor the save file.
    if (shop) shop->alert(message);
}
