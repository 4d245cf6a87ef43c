// List view items, their placement along the list and the jumps to an item.
#include "engine/ui/ListView.h"

#include <algorithm>

#include "engine/io/Log.h"
#include "engine/scene/Creation.h"
#include "engine/ui/NodeCloner.h"

namespace eng {
namespace ui {

// Keeps an ordered list of item widgets beside the inner container's children and lines them up in
// that order, vertically or horizontally. Additions go to ScrollView first, then afterAdd records
// the widget in _items and lays the list out. An item can also leave the container without passing
// through this class, so getItems drops detached entries before handing the list out. The jump and
// scroll calls turn an item index into a position for the inner container.
ListView* ListView::create() {
    return finishCreation(new (std::nothrow) ListView());
}

bool ListView::init() {
    if (!ScrollView::init()) return false;
    // The qualified call sets the starting direction without the gravity check and layout of this
    // class's own setDirection.
    ScrollView::setDirection(Direction::VERTICAL);
    return true;
}

void ListView::setDirection(Direction direction) {
    if (direction != Direction::VERTICAL && direction != Direction::HORIZONTAL) {
        log("ListView::setDirection: only vertical or horizontal lists; ignored");
        return;
    }
    ScrollView::setDirection(direction);
    // Applies the current gravity again, so one that does not fit the new direction is replaced,
    // and lays the items out even when it does fit.
    setGravity(_gravity);
}

void ListView::setGravity(Gravity gravity) {
    bool horizontalGravity =
        gravity == Gravity::LEFT || gravity == Gravity::RIGHT || gravity == Gravity::CENTER_HORIZONTAL;
    bool vertical = getDirection() == Direction::VERTICAL;
    // Gravity works across the list: a vertical list takes the left, right and horizontal centre
    // values, a horizontal one the others. A mismatch becomes the centre of the right axis, so
    // LEFT on a horizontal list turns into CENTER_VERTICAL.
    if (vertical != horizontalGravity)
        gravity = vertical ? Gravity::CENTER_HORIZONTAL : Gravity::CENTER_VERTICAL;
    _gravity = gravity;
    doLayout();
}

void ListView::setItemsMargin(float margin) {
    _itemsMargin = margin;
    doLayout();
}

// ---- Items
// -------------------------------------------------------------------------------------------------

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, static_cast<long>(getItems().size()));
}

void ListView::insertCustomItem(Widget* item, long index) {
    if (!item || item->getParent()) {
        log("ListView: an item must be a widget without a parent; ignored");
        return;
    }
    // The base version is called because this class's addChild would record the item at the end,
    // and afterAdd would then find it already listed and ignore the index.
    ScrollView::addChild(item, item->getLocalZOrder());
    afterAdd(item, index);
}

void ListView::afterAdd(Node* child, long index) {
    auto* item = dynamic_cast<Widget*>(child);
    // Only widgets that really landed in the inner container become items, and none is listed
    // twice. Other nodes stay plain children, though the layout still runs.
    if (item && item->getParent() == getInnerContainer() && !_items.contains(item)) {
        dropDetachedItems();
        long count = static_cast<long>(_items.size());
        // Detached entries are gone by now, so the index counts live items only. With three items,
        // index 10 is clamped to 3 (the end) and -1 to 0.
        _items.insert(static_cast<std::size_t>(std::clamp(index, 0L, count)), item);
    }
    doLayout();
}

void ListView::removeItem(long index) {
    Widget* item = getItem(index);
    if (item) removeChild(item, true);
}

void ListView::removeLastItem() {
    // An empty list gives index -1, for which getItem returns null, so nothing is removed.
    removeItem(static_cast<long>(getItems().size()) - 1);
}

void ListView::removeAllItems() {
    // Works on a copy, as _items is emptied before the loop. The base removeChild avoids a layout
    // pass per item, leaving one at the end. Children that are not items stay.
    Vector<Widget*> items = getItems();
    _items.clear();
    for (Widget* item : items) ScrollView::removeChild(item, true);
    doLayout();
}

Widget* ListView::getItem(long index) const {
    const Vector<Widget*>& items = getItems();
    if (index < 0 || index >= static_cast<long>(items.size())) return nullptr;
    return items.at(static_cast<std::size_t>(index));
}

const Vector<Widget*>& ListView::getItems() const {
    dropDetachedItems();
    return _items;
}

long ListView::getIndex(Widget* item) const {
    return getItems().getIndex(item);
}

void ListView::dropDetachedItems() const {
    // Runs backwards so that an erase shifts only entries already checked. Testing before the
    // decrement ends the loop at 0 without wrapping the unsigned index, and skips it for an empty
    // list.
    for (std::size_t i = _items.size(); i-- > 0;) {
        if (_items.at(i)->getParent() != getInnerContainer()) _items.erase(i);
    }
}

void ListView::setItemModel(Widget* model) {
    _model = model;
}

void ListView::pushBackDefaultItem() {
    insertDefaultItem(static_cast<long>(getItems().size()));
}

void ListView::insertDefaultItem(long index) {
    if (!_model) return;
    // Each default item is a fresh clone, so the model itself is never inserted. A null clone is
    // turned away by insertCustomItem.
    insertCustomItem(_model->clone(), index);
}

// ---- Tree
// --------------------------------------------------------------------------------------------------

void ListView::addChild(Node* child) {
    addChild(child, child ? child->getLocalZOrder() : 0);
}

void ListView::addChild(Node* child, int localZOrder) {
    ScrollView::addChild(child, localZOrder);
    afterAdd(child, static_cast<long>(getItems().size()));
}

void ListView::addChild(Node* child, int localZOrder, int tag) {
    ScrollView::addChild(child, localZOrder, tag);
    afterAdd(child, static_cast<long>(getItems().size()));
}

void ListView::addChild(Node* child, int localZOrder, const std::string& name) {
    ScrollView::addChild(child, localZOrder, name);
    afterAdd(child, static_cast<long>(getItems().size()));
}

void ListView::removeChild(Node* child, bool cleanup) {
    // The cast and the erase come before the base call, since removal may release the last hold on
    // the child.
    if (auto* item = dynamic_cast<Widget*>(child)) _items.eraseObject(item);
    ScrollView::removeChild(child, cleanup);
    doLayout();
}

void ListView::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    _items.clear();
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    doLayout();
}

// ---- Layout
// ------------------------------------------------------------------------------------------------

void ListView::doLayout() {
    if (!getInnerContainer()) return;
    const Vector<Widget*>& items = getItems();
    const Size& view = getContentSize();
    bool vertical = getDirection() == Direction::VERTICAL;
    float total = 0;
    for (Widget* item : items) total += vertical ? extentOf(item).height : extentOf(item).width;
    // Margins lie only between items: three items of 40 with a margin of 10 need 140. The empty
    // check matters because size() - 1 is unsigned and would wrap to a huge number.
    if (!items.empty()) total += _itemsMargin * static_cast<float>(items.size() - 1);
    setInnerContainerSize(vertical ? Size(view.width, total) : Size(total, view.height));
    // The size is read back so that placement follows what the scroll view holds, not what was
    // asked for. With an inner height of 140, the three items above get lower edges at 100, 50 and
    // 0.
    const Size& inner = getInnerContainerSize();
    float along = vertical ? inner.height : 0;
    for (Widget* item : items) {
        Size e = extentOf(item);
        Vec2 corner;
        if (vertical) {
            along -= e.height;
            // In an inner width of 200, an item 120 wide gets x 0 for LEFT, 80 for RIGHT and 40
            // for the centre.
            float x = _gravity == Gravity::LEFT    ? 0
                      : _gravity == Gravity::RIGHT ? inner.width - e.width
                                                   : (inner.width - e.width) / 2;
            corner = Vec2(x, along);
            along -= _itemsMargin;
        } else {
            float y = _gravity == Gravity::BOTTOM ? 0
                      : _gravity == Gravity::TOP  ? inner.height - e.height
                                                  : (inner.height - e.height) / 2;
            corner = Vec2(along, y);
            along += e.width + _itemsMargin;
        }
        item->setPosition(positionForCorner(item, corner));
    }
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    doLayout();
}

// Returns the inner container position that brings the item's anchor point onto the chosen point
// of the view. For a 100 x 200 view and a 100 x 40 item with its corner at (0, 300), centring both
// gives (50, 100) - (50, 320) = (0, -220). An unknown index returns the current position, so the
// caller asks for no movement.
Vec2 ListView::offsetForItem(long index, const Vec2& positionRatioInView, const Vec2& itemAnchor) const {
    Widget* item = getItem(index);
    if (!item) return getInnerContainerPosition();
    Size e = extentOf(item);
    Vec2 corner = item->getPosition();
    if (!item->isIgnoreAnchorPointForPosition()) {
        // Undoes the anchor shift of positionForCorner to get back to the lower-left corner.
        corner -= Vec2(item->getAnchorPoint().x * e.width, item->getAnchorPoint().y * e.height);
    }
    Vec2 point = corner + Vec2(itemAnchor.x * e.width, itemAnchor.y * e.height);
    const Size& view = getContentSize();
    return Vec2(positionRatioInView.x * view.width, positionRatioInView.y * view.height) - point;
}

void ListView::jumpToItem(long index, const Vec2& positionRatioInView, const Vec2& itemAnchor) {
    moveInnerTo(offsetForItem(index, positionRatioInView, itemAnchor), 0);
}

void ListView::scrollToItem(long index, const Vec2& positionRatioInView, const Vec2& itemAnchor,
                            float seconds) {
    moveInnerTo(offsetForItem(index, positionRatioInView, itemAnchor), seconds);
}

// ---- Clone
// -------------------------------------------------------------------------------------------------

Widget* ListView::makeEmptyCopy() const {
    return ListView::create();
}

void ListView::copyStateFrom(const Widget* model) {
    ScrollView::copyStateFrom(model);
    const auto* list = static_cast<const ListView*>(model);
    _gravity = list->_gravity;
    _itemsMargin = list->_itemsMargin;
    // The clone shares the item model with the original instead of cloning it.
    _model = list->_model;
}

void ListView::copyChildrenFrom(const Widget* model) {
    const auto* list = static_cast<const ListView*>(model);
    const Vector<Widget*>& items = list->getItems();
    for (Node* child : list->getInnerContainer()->getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        // Items are left for the loop below, which clones them in list order. Child order may
        // differ, because insertCustomItem can put a later child earlier in the list.
        if (widget && items.contains(widget)) continue;
        if (Node* copy = NodeCloner::clone(child))
            getInnerContainer()->addChild(copy, child->getLocalZOrder());
    }
    // Going through pushBackCustomItem also rebuilds the clone's own _items.
    for (Widget* item : items) pushBackCustomItem(item->clone());
}

}  // namespace ui
}  // namespace eng
