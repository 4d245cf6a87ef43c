// A scroll view whose items are laid out one after another, top-down or left to right.
#pragma once

#include "engine/base/RefContainers.h"
#include "engine/ui/ScrollView.h"

namespace eng {
namespace ui {

// Items are widgets in the inner container, in list order. Every change of the items, the margin, the
// gravity, the direction or the view size lays them out again at once (doLayout):
// - vertical: item 0's top edge at the container's top, each next item `itemsMargin` below the previous
//   one; x by gravity (LEFT: left edge at 0, RIGHT: right edge at the view width, CENTER_HORIZONTAL:
//   centred). The container is the view's width and max(view height, items' total height) tall.
// - horizontal: item 0's left edge at 0, each next one `itemsMargin` to the right; y by gravity (TOP,
//   BOTTOM, CENTER_VERTICAL). The container is max(view width, total width) wide.
// Item extents are their content sizes times their absolute scales, placed through their anchors. The
// scroll offset from the top (or left) is kept when the container grows or shrinks.
// An item removed from the container by other means (removeFromParent) drops out of the list.
class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

    static ListView* create();
    bool init() override;

    // VERTICAL or HORIZONTAL (other directions are ignored); the gravity switches to the direction's
    // centre when it does not suit the direction.
    void setDirection(Direction direction) override;
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return _gravity; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return _itemsMargin; }

    // A null item or one that already has a parent is refused (logged).
    void pushBackCustomItem(Widget* item);
    // index is clamped to 0..item count.
    void insertCustomItem(Widget* item, long index);
    // Out-of-range indexes are ignored.
    void removeItem(long index);
    void removeLastItem();
    void removeAllItems();
    // nullptr when out of range.
    Widget* getItem(long index) const;
    const Vector<Widget*>& getItems() const;
    // -1 when the item is not in the list.
    long getIndex(Widget* item) const;

    // Template for the default items (cloned; retained).
    void setItemModel(Widget* model);
    Widget* getItemModel() const { return _model.get(); }
    void pushBackDefaultItem();
    void insertDefaultItem(long index);

    void refreshView() { doLayout(); }
    void doLayout() override;

    // A widget added as a child becomes the last item; other nodes go into the container unlaid.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // Moves the container so that the item's point at itemAnchor (0..1 of its box) lands at
    // positionRatioInView (0..1 of the view), within range; scrollToItem does it over `seconds`.
    void jumpToItem(long index, const Vec2& positionRatioInView = Vec2(0, 1),
                    const Vec2& itemAnchor = Vec2(0, 1));
    void scrollToItem(long index, const Vec2& positionRatioInView, const Vec2& itemAnchor, float seconds);

protected:
    ListView() = default;
    Widget* makeEmptyCopy() const override;
    void copyStateFrom(const Widget* model) override;
    void copyChildrenFrom(const Widget* model) override;
    void onSizeChanged() override;

private:
    void dropDetachedItems() const;
    void afterAdd(Node* child, long index);
    Vec2 offsetForItem(long index, const Vec2& positionRatioInView, const Vec2& itemAnchor) const;

    mutable Vector<Widget*> _items;
    RefPtr<Widget> _model;
    Gravity _gravity = Gravity::CENTER_HORIZONTAL;
    float _itemsMargin = 0;
};

}  // namespace ui
}  // namespace eng
