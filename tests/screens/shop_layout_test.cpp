// The shop's and the spin screen's pictures by screen size: the boards hung from the visible edges, the
// balance bars and tab buttons moved by the ratio's amounts, the lists as wide as the screen less the
// ratio's margin, every label and button of every tab inside the screen, and the spin screen's reels drawn
// inside it with their white window showing between two symbols.
#include <gtest/gtest.h>

#include "battle/Player.h"
#include "core/Kit.h"
#include "core/VisibleRect.h"
#include "engine/render/ScreenCapture.h"
#include "engine/sprites/Image.h"
#include "screens/spin_fixture.h"

namespace {

class ShopLayoutTest : public spintest::SpinFixture {
protected:
    // Whether the node's box, in world space, lies inside the visible screen.
    static ::testing::AssertionResult onScreen(eng::Node* node) {
        if (!node || !node->getParent()) return ::testing::AssertionFailure() << "missing";
        const eng::Rect box = node->getBoundingBox();
        const eng::Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
        const eng::Vec2 high =
            node->getParent()->convertToWorldSpace(eng::Vec2(box.getMaxX(), box.getMaxY()));
        const eng::Rect screen = VisibleRect::getVisibleRect();
        if (std::min(low.x, high.x) >= screen.getMinX() && std::min(low.y, high.y) >= screen.getMinY() &&
            std::max(low.x, high.x) <= screen.getMaxX() && std::max(low.y, high.y) <= screen.getMaxY())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << node->getName() << " from (" << low.x << ", " << low.y
                                             << ") to (" << high.x << ", " << high.y << ")";
    }

    struct Size {
        float width, height;
        float margin, shift;
    };
    static constexpr Size kSizes[] = {{1280, 720, 360, 0}, {960, 640, 330, 30}, {1024, 768, 230, 0}};
};

constexpr ShopLayoutTest::Size ShopLayoutTest::kSizes[];

TEST_F(ShopLayoutTest, EveryTabReadsInsideTheScreen) {
    forEachScreenSize(kSizes, [&](const Size& size) {
        bootToMap([] {}, size.width, size.height);
        LayerShop* shop = openShop();
        ASSERT_NE(shop, nullptr);
        eng::Node* top = findBelow(shop, "topBoard");
        EXPECT_FLOAT_EQ(findBelow(top, "bar_coin")->getPositionX(), 760 - size.shift);
        EXPECT_FLOAT_EQ(findBelow(top, "bar_dollar")->getPositionX(), 940 - size.shift);
        for (const char* name :
             {"weaponBtn", "characterBtn", "coinBtn", "bootsBtn", "coinLb", "moneyLb", "closeBtn"})
            EXPECT_TRUE(onScreen(findBelow(shop, name)));
        for (const char* tab : {"coinBtn", "weaponBtn", "characterBtn", "bootsBtn"}) {
            SCOPED_TRACE(tab);
            ASSERT_TRUE(driver.tap(std::string("LayerShop/layer_shop/Board/topBoard/") + tab));
            eng::Node* panel = std::string(tab) == "coinBtn"        ? shop->coinPanel
                               : std::string(tab) == "weaponBtn"    ? shop->weaponPanel
                               : std::string(tab) == "characterBtn" ? shop->characterPanel
                                                                    : shop->bootsPanel;
            ASSERT_NE(panel, nullptr);
            if (eng::ui::ListView* list = listOf(panel)) {
                EXPECT_FLOAT_EQ(list->getContentSize().width, VisibleRect::getVisibleWidth() - size.margin);
                EXPECT_TRUE(onScreen(list));
                eng::Node* row = list->getItem(0);
                for (const char* name : {"name", "buyBtn"}) EXPECT_TRUE(onScreen(findBelow(row, name)));
            } else {
                // On a 3:2 screen the character panel's free-coin holder and its backing are hidden.
                const bool wide = size.width != 960;
                for (const char* name : {"freeCoin", "Image_4"}) {
                    eng::Node* node = panel->getChildByName("panel")->getChildByName(name);
                    ASSERT_NE(node, nullptr);
                    EXPECT_EQ(node->isVisible(), wide) << name;
                }
                for (eng::Node* row : panel->getChildByName("panel")->getChildren()) {
                    if (eng::Node* button = row->getChildByName("upgradeBtn")) {
                        EXPECT_TRUE(onScreen(button));
                        EXPECT_TRUE(onScreen(row->getChildByName("nameText")));
                    }
                }
            }
            if (std::string(tab) == "coinBtn" || std::string(tab) == "bootsBtn") {
                EXPECT_TRUE(onScreen(findBelow(shop->avatarNode, "freeBtn")));
            } else {
                EXPECT_TRUE(onScreen(findBelow(shop->player->node, "body")));
            }
        }
    });
}

// Every ratio's layout: the boards and tabs, the balance bars moved left by S, and the character panel left
// by its own shift, with its backing and free-coin holder 20 further left on 16:10 screens.
TEST_F(ShopLayoutTest, EachRatioPlacesTheBoardsTabsBarsAndCharacterPanel) {
    struct Case {
        float width, height;
        float ratio;
        float extra;  // S less half the width missing from 1280, or -1 for S = 0
        float panelShift, holderShift;
    };
    const Case cases[] = {{1280, 720, 1.777f, -1, 0, 0},
                          {960, 640, 1.5f, 30, 0, 0},
                          {1280, 768, 1.666f, 0, 20, 0},
                          {1280, 800, 1.6f, 5, 25, -20},
                          {1024, 768, 1.333f, -1, 0, 0}};
    forEachScreenSize(cases, [&](const Case& c) {
        bootToMap([] {}, c.width, c.height);
        ASSERT_FLOAT_EQ(Kit::getRatio(), c.ratio);
        LayerShop* shop = openShop();
        ASSERT_NE(shop, nullptr);
        const float shift = c.extra < 0 ? 0 : (1280 - VisibleRect::getVisibleWidth()) * 0.5f + c.extra;
        EXPECT_FLOAT_EQ(findBelow(shop, "bar_coin")->getPositionX(), 760 - shift);
        EXPECT_FLOAT_EQ(findBelow(shop, "bar_dollar")->getPositionX(), 940 - shift);
        // The boards hang from the visible edges except on 4:3 screens; 3:2 screens move the tab buttons
        // and 3:2 and 16:10 screens the side boards a little further.
        eng::Node* board = findBelow(shop, "Board");
        const bool aligned = c.ratio != 1.333f;
        const float left = aligned ? board->convertToNodeSpace(VisibleRect::left()).x : -640;
        const float right = aligned ? board->convertToNodeSpace(VisibleRect::right()).x - 80 : 580;
        const bool narrow = c.ratio == 1.5f, sixteenTen = c.ratio == 1.6f;
        EXPECT_FLOAT_EQ(board->getChildByName("topBoard")->getPositionX(), left);
        EXPECT_FLOAT_EQ(board->getChildByName("leftBoard")->getPositionX(),
                        left - (narrow || sixteenTen ? 20 : 0));
        EXPECT_FLOAT_EQ(board->getChildByName("rightBoard")->getPositionX(),
                        left - (narrow || sixteenTen ? 30 : 0));
        EXPECT_FLOAT_EQ(board->getChildByName("closeBtn")->getPositionX(), right + (narrow ? 10 : 0));
        const char* tabs[] = {"weaponBtn", "characterBtn", "coinBtn", "bootsBtn"};
        const float tabMoves[] = {-40, -60, -80, -20};
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(findBelow(board, tabs[i])->getPositionX(),
                            120 + 140 * i + (narrow ? tabMoves[i] : 0))
                << tabs[i];
        eng::Node* panel = shop->characterPanel;
        ASSERT_NE(panel, nullptr);
        EXPECT_FLOAT_EQ(panel->getPositionX(), -c.panelShift);
        eng::Node* inner = panel->getChildByName("panel");
        EXPECT_FLOAT_EQ(inner->getChildByName("Image_4")->getPositionX(), 350 + c.holderShift);
        EXPECT_FLOAT_EQ(inner->getChildByName("freeCoin")->getPositionX(), 600 + c.holderShift);
    });
}

TEST_F(ShopLayoutTest, TheSpinScreenDrawsItsReelsInsideTheScreen) {
    forEachScreenSize(kSizes, [&](const Size& size) {
        bootToMap([] {}, size.width, size.height);
        LayerSpin* spin = openSpin();
        ASSERT_NE(spin, nullptr);
        EXPECT_FLOAT_EQ(spin->getChildByTag(LayerSpin::kNodeTag)->getScale(),
                        size.height == 768 ? 0.9f : 1.0f);
        for (const char* name : {"closeBtn", "btn_spin"}) EXPECT_TRUE(onScreen(findBelow(spin, name)));
        eng::Image* picture = eng::utils::captureScreenImage();  // top row first
        ASSERT_NE(picture, nullptr);
        const int width = picture->getWidth(), height = picture->getHeight();
        for (RKSlot* reel : RKSlotMachine::getInstance()->slots) {
            EXPECT_TRUE(onScreen(reel->root));
            // Halfway between the symbols at 0 and 180 of the reel the white window shows.
            const eng::Vec2 gap = reel->root->convertToWorldSpace(eng::Vec2(75, 90));
            const int x = static_cast<int>(gap.x), y = height - 1 - static_cast<int>(gap.y);
            ASSERT_TRUE(x >= 0 && x < width && y >= 0 && y < height);
            const uint8_t* pixel = picture->getData().data() + (static_cast<std::size_t>(y) * width + x) * 4;
            EXPECT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2]}), (std::vector<int>{255, 255, 255}));
        }
    });
}

}  // namespace
