// The boost picker.
#include "screens/LayerSelectBoost.h"

#include <new>

#include "core/DataBoots.h"
#include "core/MyData.h"
#include "core/OverlayKit.h"
#include "core/SaveLoadData.h"
#include "core/TextConvert.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/scene/Creation.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "screens/LayerMissionInfo.h"
#include "screens/LoadoutKit.h"

// Builds the boost list from the table and turns touches on its rows into purchases or a choice.
// loadData clones one template row for each item on offer and ties the item to the row's widgets,
// where the handlers find it again. Buying changes the saved count and the row's label and leaves
// the picker open. Choosing an owned item records it in selectedBoost, and removeThis passes it to
// the briefing before leaving. init must come before loadData, since it finds the list that
// loadData fills.
LayerSelectBoost* LayerSelectBoost::create() {
    return eng::finishCreation(new (std::nothrow) LayerSelectBoost());
}

LayerSelectBoost::~LayerSelectBoost() = default;

bool LayerSelectBoost::init() {
    if (!Node::init()) return false;
    eng::Node* root = showLayout(eng::DesignerLoader::createNode("layer_select_boost.csb"));
    if (!root) return true;
    boostList =
        LoadoutKit::setUpPicker(this, root, &LayerSelectBoost::closeCallBack, &coinLabel, &moneyLabel);
    return true;
}

void LayerSelectBoost::onEnter() {
    Node::onEnter();
}

void LayerSelectBoost::addToCurrentScene() {
    joinScene();
}

bool LayerSelectBoost::have() {
    return inScene(kPlace.name);
}

void LayerSelectBoost::loadData(DataBoots* current) {
    MyData::getInstance()->loadDataBoots();
    // The RefPtr keeps the template row alive while the loop clones it.
    eng::RefPtr<eng::ui::Widget> model = LoadoutKit::takeTemplate(boostList);
    if (!model) return;
    long index = 0;
    for (DataBoots* item : MyData::getInstance()->boots) {
        if (!item || item->key == "bullet") continue;
        eng::ui::Widget* row = model->clone();
        if (!row) continue;
        if (auto* image = dynamic_cast<eng::ui::Layout*>(row->getChildByName("image"))) {
            image->setBackGroundImage(item->image, eng::ui::TextureResType::PLIST);
            // selectCallBack reads the item from whichever widget was tapped, so the picture needs
            // its own reference to it.
            image->setUserObject(item);
            image->setTouchEnabled(true);
            image->addTouchEventListener(
                [this](eng::Ref* s, eng::ui::TouchEventType t) { selectCallBack(s, t); });
        }
        // Compared by pointer: current must be the table's own record, as an equal copy would not
        // match, and null checks no row.
        LoadoutKit::setVisible(row, "check", item == current);
        OverlayKit::setText(row, "name", item->name);
        OverlayKit::setText(row, "price", intToStr(item->price));
        OverlayKit::setText(row, "numberTxt", LoadoutKit::ownedText(SaveLoadData::loadItem(item->key, 0)));
        OverlayKit::setText(row, "note", item->note);
        LoadoutKit::addPickerRow(boostList, row, index, item, this, &LayerSelectBoost::buyCallBack,
                                 &LayerSelectBoost::selectCallBack);
    }
}

void LayerSelectBoost::buyCallBack(eng::Ref* sender, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    DataBoots* item = LoadoutKit::bootsForSale(sender);
    if (!item) return;
    // Payment comes before the count is touched, so a refused payment ends here with nothing
    // granted.
    if (!LoadoutKit::pay(false, item->price, coinLabel)) return;
    // A count stored below zero counts as none: the purchase gives the whole number.
    const int owned = SaveLoadData::loadItem(item->key, 0);
    // The amount is added to the stored count, so a negative count is cancelled first: with -2
    // stored and 3 bought, 5 is passed and the count becomes 3; with 4 stored, 3 is passed and it
    // becomes 7.
    SaveLoadData::saveItem(item->key, item->number + (owned < 0 ? -owned : 0));
    OverlayKit::setText(dynamic_cast<eng::Node*>(sender)->getParent(), "numberTxt",
                        LoadoutKit::ownedText(SaveLoadData::loadItem(item->key, 0)));
    LoadoutKit::purchased();
}

void LayerSelectBoost::selectCallBack(eng::Ref* sender, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    auto* widget = dynamic_cast<eng::Node*>(sender);
    auto* item = widget ? dynamic_cast<DataBoots*>(widget->getUserObject()) : nullptr;
    // Tapping an item with none owned gives only the click sound, and the picker stays open.
    if (!item || SaveLoadData::loadItem(item->key, 0) < 1) return;
    selectedBoost = item;
    removeThis();
}

void LayerSelectBoost::removeThis() {
    LayerMissionInfo* briefing = LoadoutKit::findBriefing();
    // Done before leaveNow, because selectedBoost is a member of the picker that is about to be
    // removed.
    if (briefing && selectedBoost) briefing->loadBoots(selectedBoost);
    leaveNow();
}

void LayerSelectBoost::closeCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    // Closed without a choice: the briefing is left as it is.
    leaveNow();
}
