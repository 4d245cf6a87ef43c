// Page view pages, the current page, page turns by index or by drag, and the page-turn listener.
#include "engine/ui/PageView.h"

#include <algorithm>

#include "engine/io/Log.h"
#include "engine/scene/Creation.h"
#include "engine/ui/NodeCloner.h"

namespace eng {
namespace ui {

// Shows a row of pages one at a time by shifting the scroll view's inner container by whole view
// widths. The page list and the current index are the shared state. Adding or removing pages
// changes them and then runs layoutPages, as a resize does, to place the pages, size the container
// and snap to the current page. Turns by index or by drag meet in changeCurrent, which moves the
// container and then tells the listener if the index changed.
PageView* PageView::create() {
    return finishCreation(new (std::nothrow) PageView());
}

bool PageView::init() {
    if (!ScrollView::init()) return false;
    ScrollView::setDirection(Direction::HORIZONTAL);
    return true;
}

void PageView::addPage(Widget* page) {
    insertPage(page, static_cast<long>(_pages.size()));
}

void PageView::insertPage(Widget* page, long index) {
    if (!page || page->getParent()) {
        log("PageView: a page must be a widget without a parent; ignored");
        return;
    }
    ScrollView::addChild(page, page->getLocalZOrder());
    long at = std::clamp(index, 0L, static_cast<long>(_pages.size()));
    _pages.insert(static_cast<std::size_t>(at), page);
    // With page 2 current, an insert at 1 or 2 makes the index 3, while an insert at 3 leaves it
    // at 2. The first page of an empty view becomes current without a call to the listener.
    if (_current < 0) {
        _current = 0;
    } else if (at <= _current) {
        ++_current;  // the same page stays in view
    }
    layoutPages();
}

void PageView::removePage(Widget* page) {
    long index = _pages.getIndex(page);
    if (index >= 0) removePageAtIndex(index);
}

void PageView::removePageAtIndex(long index) {
    if (index < 0 || index >= static_cast<long>(_pages.size())) return;
    // Keeps the page alive past the erase, because removeChild still needs it.
    RefPtr<Widget> page(_pages.at(static_cast<std::size_t>(index)));
    _pages.erase(static_cast<std::size_t>(index));
    ScrollView::removeChild(page.get(), true);
    long count = static_cast<long>(_pages.size());
    bool turned = false;
    if (count == 0) {
        _current = -1;
    } else if (index < _current) {
        --_current;
    } else if (index == _current) {
        // The next page slides into the removed one's index. If the last of 3 pages goes, index 2
        // drops to 1.
        _current = std::min(_current, count - 1);
        turned = true;
    }
    layoutPages();
    if (turned && _pageCallback) {
        // Calling a copy lets the listener replace itself through addEventListener without
        // destroying the function that is running.
        PageCallback callback = _pageCallback;
        callback(this, EventType::TURNING);
    }
}

void PageView::removeAllPages() {
    Vector<Widget*> pages = _pages;
    _pages.clear();
    for (Widget* page : pages) ScrollView::removeChild(page, true);
    _current = -1;
    layoutPages();
}

Widget* PageView::getItem(long index) const {
    if (index < 0 || index >= static_cast<long>(_pages.size())) return nullptr;
    return _pages.at(static_cast<std::size_t>(index));
}

void PageView::setCurrentPageIndex(long index) {
    changeCurrent(index, 0);
}

void PageView::scrollToPage(long index, float seconds) {
    changeCurrent(index, seconds);
}

void PageView::changeCurrent(long index, float seconds) {
    if (_pages.empty()) return;
    index = std::clamp(index, 0L, static_cast<long>(_pages.size()) - 1);
    bool turned = index != _current;
    _current = index;
    moveInnerTo(Vec2(-static_cast<float>(index) * getContentSize().width, 0), seconds);
    if (turned && _pageCallback) {
        PageCallback callback = _pageCallback;
        callback(this, EventType::TURNING);
    }
}

void PageView::layoutPages() {
    if (!getInnerContainer()) return;
    const Size& view = getContentSize();
    for (std::size_t i = 0; i < _pages.size(); ++i) {
        Widget* page = _pages.at(i);
        page->setPosition(positionForCorner(page, Vec2(static_cast<float>(i) * view.width, 0)));
    }
    // The container must be sized before the move below, since moveInnerTo clamps to its present
    // width and a newly added last page could otherwise be out of reach.
    setInnerContainerSize(Size(static_cast<float>(_pages.size()) * view.width, view.height));
    float x = _current < 0 ? 0 : -static_cast<float>(_current) * view.width;
    moveInnerTo(Vec2(x, 0), 0);
}

void PageView::onSizeChanged() {
    ScrollView::onSizeChanged();
    layoutPages();
}

void PageView::onDragEnded(const Vec2& totalDelta) {
    // In a view 400 wide the limit is 60: a drag of -61 goes to the next page, 61 to the previous
    // one, and 60 slides back to the current one. The target may fall one outside the list;
    // changeCurrent clamps it.
    float limit = TURN_RATIO * getContentSize().width;
    long target = _current;
    if (totalDelta.x < -limit) {
        ++target;
    } else if (totalDelta.x > limit) {
        --target;
    }
    scrollToPage(target);
}

Widget* PageView::makeEmptyCopy() const {
    return PageView::create();
}

void PageView::copyChildrenFrom(const Widget* model) {
    const auto* view = static_cast<const PageView*>(model);
    for (Node* child : view->getInnerContainer()->getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        // Pages are skipped here and added through addPage below, so that they also enter the
        // copy's page list.
        if (widget && view->_pages.contains(widget)) continue;
        if (Node* copy = NodeCloner::clone(child))
            getInnerContainer()->addChild(copy, child->getLocalZOrder());
    }
    for (Widget* page : view->_pages) addPage(page->clone());
    if (view->_current >= 0) setCurrentPageIndex(view->_current);
}

}  // namespace ui
}  // namespace eng
