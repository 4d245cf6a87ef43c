// Layout background, clipping flag and the vertical and horizontal child placement.
#include "engine/ui/Layout.h"

#include <cmath>

#include "engine/scene/Creation.h"

namespace eng {
namespace ui {

// Places a panel's children in a column or row and keeps that placement current. Adding or
// removing a child, changing the type and changing the size all end in doLayout, which takes each
// child's scaled size from extentOf and turns the wanted lower-left corner into a position through
// positionForCorner. The absolute value keeps a mirrored child, with a negative scale, from
// getting a negative size.
Size Layout::extentOf(const Node* child) {
    const Size& size = child->getContentSize();
    return Size(size.width * std::fabs(child->getScaleX()), size.height * std::fabs(child->getScaleY()));
}

Vec2 Layout::positionForCorner(const Node* child, const Vec2& corner) {
    // Such a child is positioned by its corner, so no anchor shift is added. Otherwise corner (10,
    // 20), extent 40 x 30 and anchor (0.5, 0.5) give position (30, 35).
    if (child->isIgnoreAnchorPointForPosition()) return corner;
    Size e = extentOf(child);
    const Vec2& anchor = child->getAnchorPoint();
    return Vec2(corner.x + anchor.x * e.width, corner.y + anchor.y * e.height);
}

Layout* Layout::create() {
    return finishCreation(new (std::nothrow) Layout());
}

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ZERO);
    return true;
}

void Layout::setLayoutType(Type type) {
    _layoutType = type;
    doLayout();
}

void Layout::doLayout() {
    if (_layoutType == Type::ABSOLUTE) return;
    const Size& size = getContentSize();
    // A column starts at the top and subtracts each height before placing, since a corner is the
    // child's lower edge: in a height of 100, children 30 and 20 high get y 70 and 50. A row
    // starts at 0 and adds each width after placing.
    float along = _layoutType == Type::VERTICAL ? size.height : 0;
    for (Node* child : getChildren()) {
        Size e = extentOf(child);
        if (_layoutType == Type::VERTICAL) {
            along -= e.height;
            child->setPosition(positionForCorner(child, Vec2(0, along)));
        } else {
            child->setPosition(positionForCorner(child, Vec2(along, size.height - e.height)));
            along += e.width;
        }
    }
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    _backgroundImage.load(name, type);
}

void Layout::addChild(Node* child) {
    addChild(child, child ? child->getLocalZOrder() : 0);
}

void Layout::addChild(Node* child, int localZOrder) {
    Widget::addChild(child, localZOrder);
    doLayout();
}

void Layout::addChild(Node* child, int localZOrder, int tag) {
    Widget::addChild(child, localZOrder, tag);
    doLayout();
}

void Layout::addChild(Node* child, int localZOrder, const std::string& name) {
    Widget::addChild(child, localZOrder, name);
    doLayout();
}

void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    doLayout();
}

void Layout::onSizeChanged() {
    doLayout();
}

Widget* Layout::makeEmptyCopy() const {
    return Layout::create();
}

void Layout::copyStateFrom(const Widget* model) {
    Widget::copyStateFrom(model);
    const auto* layout = static_cast<const Layout*>(model);
    // Written straight to the field, because setLayoutType would also run a layout pass.
    _layoutType = layout->_layoutType;
    _clipping = layout->_clipping;
    _backgroundColor = layout->_backgroundColor;
    _backgroundOpacity = layout->_backgroundOpacity;
    _backgroundImage = layout->_backgroundImage;
}

}  // namespace ui
}  // namespace eng
