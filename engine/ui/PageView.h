// A horizontal scroll view of pages, one page wide, turned by dragging or by index.
#pragma once

#include <functional>

#include "engine/base/RefContainers.h"
#include "engine/ui/ScrollView.h"

namespace eng {
namespace ui {

// Page i's lower-left corner sits at (i × view width, 0) in the inner container, which is the pages'
// total width. The current page is -1 without pages, else 0 .. count − 1; the container shows it (its x
// is −index × view width). The page-turn listener runs whenever the current page changes from one page
// to another (by a drag, scrollToPage, setCurrentPageIndex or a removal), after the index has changed.
// A drag that ends more than TURN_RATIO of the view width away from where it began turns one page that
// way; a shorter drag snaps back.
class PageView : public ScrollView {
public:
    enum class EventType { TURNING };
    using PageCallback = std::function<void(Ref* sender, EventType type)>;
    static constexpr float TURN_RATIO = 0.15f;

    static PageView* create();
    bool init() override;

    void addPage(Widget* page);
    // index is clamped to 0..page count.
    void insertPage(Widget* page, long index);
    void removePage(Widget* page);
    void removePageAtIndex(long index);
    void removeAllPages();
    const Vector<Widget*>& getPages() const { return _pages; }
    // nullptr when out of range.
    Widget* getItem(long index) const;
    long getCurrentPageIndex() const { return _current; }
    // Clamped to the pages; shows the page at once.
    void setCurrentPageIndex(long index);
    // Makes the page current and slides to it over `seconds` (at once when seconds <= 0).
    void scrollToPage(long index, float seconds = 0.3f);

    void addEventListener(const PageCallback& callback) { _pageCallback = callback; }

protected:
    PageView() = default;
    Widget* makeEmptyCopy() const override;
    void copyChildrenFrom(const Widget* model) override;
    void onSizeChanged() override;
    void onDragEnded(const Vec2& totalDelta) override;

private:
    void layoutPages();
    void changeCurrent(long index, float seconds);

    Vector<Widget*> _pages;
    long _current = -1;
    PageCallback _pageCallback;
};

}  // namespace ui
}  // namespace eng
