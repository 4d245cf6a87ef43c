// The gifts pop-up.
#include "screens/LayerGift.h"

#include <new>

#include "core/MyData.h"
#include "core/OverlayKit.h"
#include "core/SaveLoadData.h"
#include "core/TextConvert.h"
#include "engine/scene/Creation.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace {
// Shows the gifts the player owns by cloning a template cell inside a scroll view. The board and
// its close button are set up first, then loadData walks the gift table, reads the saved count of
// each key and places a clone for each count of at least 1.
const int kColumns = 5;
}

LayerGift* LayerGift::create() {
    return eng::finishCreation(new (std::nothrow) LayerGift());
}

bool LayerGift::init() {
    if (!Node::init()) return false;
    eng::Node* board = showBoard("cos/layer_gift.csb", &giftTimeline);
    if (!board) return true;
    OverlayKit::attach(board, "closeBtn", this, &LayerGift::closeBtnCallBack);
    loadData(dynamic_cast<eng::ui::ScrollView*>(board->getChildByName("ScrollView_1")));
    return true;
}

void LayerGift::loadData(eng::ui::ScrollView* scrollView) {
    if (!scrollView) return;
    auto* model = dynamic_cast<eng::ui::Widget*>(scrollView->getChildByName("item"));
    if (!model) return;
    const float cell = scrollView->getContentSize().width / kColumns;
    const auto& gifts = MyData::getInstance()->gift;
    const int count = static_cast<int>(gifts.size());
    // Sized by the whole gift table, not by the owned ones: 12 gifts give 12 / 5 + 1 = 3 rows of
    // cells.
    scrollView->setInnerContainerSize(eng::Size(kColumns * cell, cell * (count / kColumns + 1)));
    // Read back instead of reusing the requested value, so that the rows hang from the top of the
    // container as the scroll view really has it.
    const float height = scrollView->getInnerContainerSize().height;
    int column = 1;
    int row = 1;
    // The table is a map: ascending key order.
    for (const auto& entry : gifts) {
        const int owned = SaveLoadData::loadItem(entry.first, 0);
        // Skipped before column and row advance, so a gift not owned leaves no hole in the grid.
        if (owned < 1) continue;
        eng::ui::Widget* item = model->clone();
        if (!item) continue;
        if (auto* image = dynamic_cast<eng::ui::ImageView*>(item->getChildByName("image")))
            image->loadTexture(entry.second, eng::ui::TextureResType::PLIST);
        OverlayKit::setText(item, "lbValue", intToStr(owned));
        const eng::Size size = item->getContentSize();
        // With cells of 100, items of 80 by 80 and a height of 300, the first item lands at x 40,
        // y 260, the next column at x 140 and the second row at y 160.
        item->setPosition(
            eng::Vec2(cell * column - 0.75f * size.width, height + 0.75f * size.height - cell * row));
        scrollView->addChild(item);
        if (column == kColumns) {
            column = 1;
            ++row;
        } else {
            ++column;
        }
    }
    // Removed last, because every clone above is made from it.
    scrollView->removeChild(model, true);
}

void LayerGift::onEnter() {
    Node::onEnter();
    OverlayKit::playOnce(giftTimeline, "in");
    showBanner();
}

void LayerGift::addToCurrentScene() {
    joinScene();
}

void LayerGift::removeThis() {
    leaveNow();
}

bool LayerGift::have() {
    return inScene(kPlace.name);
}

void LayerGift::closeBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    removeThis();
}
