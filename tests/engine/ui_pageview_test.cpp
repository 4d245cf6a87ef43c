// Page views: pages side by side, the current page, page-turn events, drags that turn or snap back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "support/StageFixture.h"

namespace {

using eng::Size;
using eng::Vec2;
using namespace eng::ui;

class PageViewTest : public testsupport::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        pages = PageView::create();
        pages->setContentSize(Size(400, 300));
        scene->addChild(pages);
        pages->addEventListener(
            [this](eng::Ref*, PageView::EventType) { turns.push_back(pages->getCurrentPageIndex()); });
    }

    Layout* addPage(const std::string& name) {
        Layout* page = Layout::create();
        page->setName(name);
        page->setContentSize(Size(400, 300));
        pages->addPage(page);
        return page;
    }
    void drag(float fromX, float toX) {
        driver.touchBegan(Vec2(fromX, 150));
        driver.step();
        driver.touchMoved(Vec2(toX, 150));
        driver.step();
        driver.touchEnded(Vec2(toX, 150));
        driver.step();
    }

    PageView* pages = nullptr;
    std::vector<long> turns;
};

TEST_F(PageViewTest, PagesSitSideBySideAndTheFirstIsCurrent) {
    EXPECT_EQ(pages->getCurrentPageIndex(), -1);
    Layout* a = addPage("a");
    Layout* b = addPage("b");
    Layout* c = addPage("c");
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_EQ(a->getPosition(), Vec2(0, 0));
    EXPECT_EQ(b->getPosition(), Vec2(400, 0));
    EXPECT_EQ(c->getPosition(), Vec2(800, 0));
    EXPECT_EQ(pages->getInnerContainerSize(), Size(1200, 300));
    EXPECT_EQ(pages->getItem(1), b);
    EXPECT_TRUE(turns.empty());  // getting a first page is no turn
}

TEST_F(PageViewTest, TurningByIndexFiresOncePerChange) {
    addPage("a");
    addPage("b");
    addPage("c");
    pages->setCurrentPageIndex(2);
    EXPECT_EQ(pages->getInnerContainerPosition().x, -800);
    pages->setCurrentPageIndex(2);  // no change, no event
    pages->setCurrentPageIndex(9);  // clamped to the last page: no change
    pages->scrollToPage(0, 0.3f);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    driver.advance(0.3);
    EXPECT_EQ(pages->getInnerContainerPosition().x, 0);
    EXPECT_EQ(turns, (std::vector<long>{2, 0}));
}

TEST_F(PageViewTest, RemovingPagesKeepsTheCurrentOneWhenItCan) {
    Layout* a = addPage("a");
    addPage("b");
    Layout* c = addPage("c");
    pages->setCurrentPageIndex(1);
    turns.clear();
    pages->removePage(a);  // before the current one: same page, index shifts, no turn
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_EQ(c->getPosition(), Vec2(400, 0));
    EXPECT_TRUE(turns.empty());
    pages->removePageAtIndex(0);  // the current page goes: the next one shows
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_EQ(turns, (std::vector<long>{0}));
    pages->removeAllPages();
    EXPECT_EQ(pages->getCurrentPageIndex(), -1);
    EXPECT_TRUE(pages->getPages().empty());
}

TEST_F(PageViewTest, DragsTurnOrSnapBack) {
    addPage("a");
    addPage("b");
    struct Case {
        float from, to;
        long page;
    } cases[] = {
        {300, 200, 1},  // far enough to the left: next page
        {300, 100, 1},  // already on the last page
        {100, 130, 1},  // too short: snaps back
        {100, 300, 0},  // to the right: previous page
    };
    for (const Case& c : cases) {
        drag(c.from, c.to);
        driver.advance(0.5);
        EXPECT_EQ(pages->getCurrentPageIndex(), c.page) << c.from << "->" << c.to;
        EXPECT_EQ(pages->getInnerContainerPosition().x, -400.0f * c.page) << c.from << "->" << c.to;
    }
    EXPECT_EQ(turns, (std::vector<long>{1, 0}));
}

}  // namespace
