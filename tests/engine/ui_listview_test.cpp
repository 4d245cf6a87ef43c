// List views: items inserted from a template, removed, placed along the list, and the inner size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

using eng::Director;
using eng::Size;
using eng::Vec2;
using namespace eng::ui;

// The positions and sizes expected below come from this set-up: a view 300 wide and 200 high with
// a margin of 10 between items.
class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::LogRecord::setEcho(false);
        Director::reset();
        // The list is made after the Director reset, so it starts from fresh state and the reset
        // cannot affect it.
        list = ListView::create();
        list->setContentSize(Size(300, 200));
        list->setItemsMargin(10);
    }
    void TearDown() override { Director::reset(); }

    // Rows are always 100 wide and differ in height, which keeps the expected positions easy to
    // work out. The label is named "note" so that a clone's label can be found without a pointer
    // to it.
    static Layout* row(const std::string& name, float height) {
        Layout* r = Layout::create();
        r->setName(name);
        r->setContentSize(Size(100, height));
        Text* label = Text::create(name, "", 12);
        label->setName("note");
        r->addChild(label);
        return r;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (Widget* item : list->getItems()) out.push_back(item->getName());
        return out;
    }

    ListView* list = nullptr;
};

TEST_F(ListViewTest, TemplateTakenOutAndClonesInsertedInOrder) {
    list->pushBackCustomItem(row("template", 50));
    // The way the screens fill a list: keep item 0, remove it, insert clones at the next position.
    eng::RefPtr<Widget> model(list->getItem(0));
    // The model must hold its own reference before this call. Without it, the list could drop the
    // last one and leave nothing to clone from.
    list->removeItem(0);
    EXPECT_TRUE(list->getItems().empty());
    for (int i = 0; i < 3; ++i) {
        Widget* copy = model->clone();
        copy->setName("row" + std::to_string(i));
        // This relies on clone() copying the children along with their names. The cast is valid
        // because row() makes "note" a Text.
        static_cast<Text*>(copy->getChildByName("note"))->setString("#" + std::to_string(i));
        // At each step i equals the number of items already in the list, so the insert appends and
        // the order follows the loop.
        list->insertCustomItem(copy, i);
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"row0", "row1", "row2"}));
    EXPECT_EQ(static_cast<Text*>(list->getItem(2)->getChildByName("note"))->getString(), "#2");
    // Removal has detached the template, and cloning it has not attached it to anything again.
    EXPECT_EQ(model->getParent(), nullptr);
}

TEST_F(ListViewTest, InsertRemoveAndIndexes) {
    Layout* a = row("a", 50);
    Layout* b = row("b", 50);
    Layout* c = row("c", 50);
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(c);
    list->insertCustomItem(b, 1);
    list->insertCustomItem(row("first", 50), -4);  // clamped to the front
    list->insertCustomItem(row("last", 50), 99);   // clamped to the end
    EXPECT_EQ(names(), (std::vector<std::string>{"first", "a", "b", "c", "last"}));
    EXPECT_EQ(list->getIndex(b), 2);
    EXPECT_EQ(list->getIndex(nullptr), -1);
    // With five items the valid indexes are 0 to 4. Reading outside them gives null and is not
    // clamped as insertion is.
    EXPECT_EQ(list->getItem(5), nullptr);
    EXPECT_EQ(list->getItem(-1), nullptr);

    // With five items, 7 is out of range and nothing goes. If it were clamped like an insert,
    // "last" would be removed here and removeLastItem() would then take "c".
    list->removeItem(7);  // ignored
    list->removeItem(0);
    list->removeLastItem();
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));
    b->removeFromParent();  // taken out by other means
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "c"}));
    list->pushBackCustomItem(a);  // already in the list: refused
    EXPECT_EQ(list->getItems().size(), 2u);
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    // The items are children of the inner container, so emptying the list has to empty that too.
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 0u);
}

TEST_F(ListViewTest, VerticalItemsStackFromTheTopWithTheMargin) {
    Layout* a = row("a", 50);
    Layout* b = row("b", 80);
    Text* t = Text::create("text item", "", 20);  // anchor (0.5, 0.5)
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(b);
    list->pushBackCustomItem(t);
    // 50 + 10 + 80 + 10 + text height: taller than the view (200) only when the text is over 50.
    float total = 50 + 10 + 80 + 10 + t->getContentSize().height;
    // The inner container is never lower than the view; when the items need less than 200 it stays
    // at 200.
    float inner = std::max(200.0f, total);
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, inner);
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().width, 300);
    // y grows upwards and a row is placed by its lower left corner. The first row touches the top,
    // so its y is inner - 50; the second ends 50 + 10 + 80 = 140 below the top.
    EXPECT_EQ(a->getPosition(), Vec2(100, inner - 50));  // centred: (300 - 100) / 2
    EXPECT_EQ(b->getPosition(), Vec2(100, inner - 140));
    // The text is placed by its centre: its top edge is 50 + 10 + 80 + 10 = 150 below the top, and
    // half its height is taken off as well. Its x is the middle of the view, 300 / 2.
    EXPECT_FLOAT_EQ(t->getPositionY(), inner - 150 - t->getContentSize().height / 2);
    EXPECT_FLOAT_EQ(t->getPositionX(), 150);

    list->setGravity(ListView::Gravity::RIGHT);
    EXPECT_EQ(a->getPositionX(), 200);
    list->setGravity(ListView::Gravity::TOP);  // not a vertical-list gravity
    // An unsuitable gravity falls back to the centre; it does not keep the RIGHT set just before.
    EXPECT_EQ(list->getGravity(), ListView::Gravity::CENTER_HORIZONTAL);

    // Enough items to outgrow the view: the inner container grows with them.
    for (int i = 0; i < 4; ++i) list->pushBackCustomItem(row("more" + std::to_string(i), 50));
    // Each new row adds 50 plus a margin of 10. The sum is at least 150 + 240 = 390, above the
    // view's 200, so no maximum is needed here.
    float grown = total + 4 * 60;
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, grown);
    EXPECT_FLOAT_EQ(a->getPositionY(), grown - 50);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 200 - grown);  // the top in view
}

TEST_F(ListViewTest, HorizontalItemsRunLeftToRight) {
    list->setDirection(ScrollView::Direction::HORIZONTAL);
    // Changing the direction also replaces the gravity with the centred one for the new axis.
    EXPECT_EQ(list->getGravity(), ListView::Gravity::CENTER_VERTICAL);
    std::vector<Layout*> rows;
    for (int i = 0; i < 4; ++i) {
        rows.push_back(row("r" + std::to_string(i), 40));
        list->pushBackCustomItem(rows.back());
    }
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().width, 4 * 100 + 3 * 10);
    // Each step is a width of 100 plus a margin of 10. Across the list the rows are centred: (200
    // - 40) / 2 = 80.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rows[i]->getPosition(), Vec2(110.0f * i, 80)) << i;
    list->setGravity(ListView::Gravity::BOTTOM);
    EXPECT_EQ(rows[0]->getPositionY(), 0);
    list->jumpToItem(3, Vec2(0, 0), Vec2(0, 0));  // item 3's left edge at the view's left, within range
    // Item 3 starts at x = 330, but the container, 430 wide in a view of 300, can move no further
    // than -130, so the jump stops there. Item 1 starts at 110, and -110 is within range.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, 300 - 430);
    list->jumpToItem(1, Vec2(0, 0), Vec2(0, 0));
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, -110);
}

TEST_F(ListViewTest, DefaultItemsComeFromTheModelAndCloneKeepsItems) {
    list->setItemModel(row("model", 30));
    list->pushBackDefaultItem();
    list->pushBackDefaultItem();
    list->insertDefaultItem(0);
    // The model itself is not counted as an item: three calls give exactly three items.
    ASSERT_EQ(list->getItems().size(), 3u);
    EXPECT_NE(list->getItem(0), list->getItem(1));

    auto* copy = dynamic_cast<ListView*>(list->clone());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->getItems().size(), 3u);
    EXPECT_EQ(copy->getItemsMargin(), 10);
    // The copy has to be laid out too, with the same size and margin, for these positions to
    // match.
    EXPECT_EQ(copy->getItem(2)->getPosition(), list->getItem(2)->getPosition());
    EXPECT_NE(copy->getItem(0), list->getItem(0));
    // The cloned items belong to the copy's own inner container, so the two lists share no
    // widgets.
    EXPECT_EQ(copy->getItem(0)->getParent(), copy->getInnerContainer());
}

}  // namespace
