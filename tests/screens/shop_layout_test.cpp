// The shop's and the spin screen's pictures by screen size: the boards hung from the visible edges, the
// balance bars and tab buttons moved from their designed places by the ratio's amounts, the lists as wide as
// the screen less the ratio's margin, nothing of any tab outside the screen (the layout check), and the spin
// screen's reels drawn inside it with their white window showing between two symbols.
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
    static constexpr const char* kShop = "layer_shop.csb";
    static constexpr const char* kCharacter = "shop_character_upgrade.csb";

    // The layout check's faults of the overlay's nodes outside the visible screen; "" when there are none.
    static std::string offScreen(const char* overlay) {
        return layoutFaults(layoutcheck::FaultKind::OffScreen, overlay);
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
        for (const char* bar : {"bar_coin", "bar_dollar"})
            EXPECT_FLOAT_EQ(findBelow(top, bar)->getPositionX(), designedX(kShop, bar) - size.shift) << bar;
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
            } else {
                // On a 3:2 screen the character panel's free-coin holder and its backing are hidden.
                const bool wide = size.width != 960;
                for (const char* name : {"freeCoin", "Image_4"}) {
                    eng::Node* node = panel->getChildByName("panel")->getChildByName(name);
                    ASSERT_NE(node, nullptr);
                    EXPECT_EQ(node->isVisible(), wide) << name;
                }
            }
            // The avatar area holds the free-coin button on the coin and boots tabs, else the hero.
            if (std::string(tab) == "coinBtn" || std::string(tab) == "bootsBtn") {
                EXPECT_NE(findBelow(shop->avatarNode, "freeBtn"), nullptr);
            } else {
                ASSERT_NE(shop->player, nullptr);
                EXPECT_NE(findBelow(shop->player->node, "body"), nullptr);
            }
            EXPECT_EQ(offScreen("LayerShop"), "");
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
        for (const char* bar : {"bar_coin", "bar_dollar"})
            EXPECT_FLOAT_EQ(findBelow(shop, bar)->getPositionX(), designedX(kShop, bar) - shift) << bar;
        // The boards hang from the visible edges except on 4:3 screens, where they keep their designed
        // places; 3:2 screens move the tab buttons and 3:2 and 16:10 screens the side boards a little
        // further.
        eng::Node* board = findBelow(shop, "Board");
        const bool aligned = c.ratio != 1.333f;
        const float left = board->convertToNodeSpace(VisibleRect::left()).x;
        const float right = board->convertToNodeSpace(VisibleRect::right()).x - 80;
        const bool narrow = c.ratio == 1.5f, sixteenTen = c.ratio == 1.6f;
        const bool sidesMove = narrow || sixteenTen;
        const std::pair<const char*, float> boards[] = {
            {"topBoard", aligned ? left : designedX(kShop, "topBoard")},
            {"leftBoard", (aligned ? left : designedX(kShop, "leftBoard")) - (sidesMove ? 20 : 0)},
            {"rightBoard", (aligned ? left : designedX(kShop, "rightBoard")) - (sidesMove ? 30 : 0)},
            {"closeBtn", (aligned ? right : designedX(kShop, "closeBtn")) + (narrow ? 10 : 0)}};
        for (const auto& [name, x] : boards)
            EXPECT_FLOAT_EQ(board->getChildByName(name)->getPositionX(), x) << name;
        const std::pair<const char*, float> tabMoves[] = {
            {"weaponBtn", -40}, {"characterBtn", -60}, {"coinBtn", -80}, {"bootsBtn", -20}};
        for (const auto& [tab, move] : tabMoves)
            EXPECT_FLOAT_EQ(findBelow(board, tab)->getPositionX(),
                            designedX(kShop, tab) + (narrow ? move : 0))
                << tab;
        eng::Node* panel = shop->characterPanel;
        ASSERT_NE(panel, nullptr);
        EXPECT_FLOAT_EQ(panel->getPositionX(), designed(kCharacter)->getPositionX() - c.panelShift);
        eng::Node* inner = panel->getChildByName("panel");
        for (const char* name : {"Image_4", "freeCoin"})
            EXPECT_FLOAT_EQ(inner->getChildByName(name)->getPositionX(),
                            designedX(kCharacter, name) + c.holderShift)
                << name;
    });
}

TEST_F(ShopLayoutTest, TheSpinScreenDrawsItsReelsInsideTheScreen) {
    forEachScreenSize(kSizes, [&](const Size& size) {
        bootToMap([] {}, size.width, size.height);
        LayerSpin* spin = openSpin();
        ASSERT_NE(spin, nullptr);
        EXPECT_FLOAT_EQ(spin->getChildByTag(LayerSpin::kNodeTag)->getScale(),
                        size.height == 768 ? 0.9f : 1.0f);
        EXPECT_EQ(offScreen("LayerSpin"), "");
        eng::Image* picture = eng::utils::captureScreenImage();  // top row first
        ASSERT_NE(picture, nullptr);
        const int width = picture->getWidth(), height = picture->getHeight();
        for (RKSlot* reel : RKSlotMachine::getInstance()->slots) {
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
