// The battle's effects: the screen flash, screen blood points, shell casings and blood drops, all taken
// from and given back to the node cache's pools.
#include <cmath>
#include <vector>

#include "core/Factory.h"
#include "engine/scene/Sprite.h"
#include "tests/support/CombatFixture.h"

namespace {

using testsupport::CombatFixture;

class CombatEffectsTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        startBattle(4);
        stopSpawner();
    }
    // The children of a parent at a z-order, in insertion order.
    static std::vector<eng::Node*> childrenAt(eng::Node* parent, int z) {
        std::vector<eng::Node*> out;
        for (eng::Node* child : parent->getChildren()) {
            if (child->getLocalZOrder() == z) out.push_back(child);
        }
        return out;
    }
    eng::Vec2 streetPoint(float x, float y) const {
        return game()->mapNode->convertToWorldSpace(eng::Vec2(x, y));
    }
};

TEST_F(CombatEffectsTest, FlashHoldsATenthOfASecondThenFades) {
    ASSERT_NE(game()->bloodOverlay, nullptr);
    EXPECT_EQ(game()->bloodOverlay->getOpacity(), 0);
    game()->showBloodScreen(1);
    EXPECT_EQ(game()->bloodOverlay->getOpacity(), 255);
    frames(5);
    EXPECT_EQ(game()->bloodOverlay->getOpacity(), 255);
    frames(60);
    EXPECT_EQ(game()->bloodOverlay->getOpacity(), 0);
    EXPECT_EQ(game()->bloodOverlay->getParent(), game()) << "the flash stays for the whole battle";
}

// One strike makes blood points of scale 0.5 to 1.0, two strikes 1.0 to 1.5; one time in three.
TEST_F(CombatEffectsTest, BloodPointScaleFollowsTheHits) {
    for (int hits : {1, 2}) {
        int made = 0;
        for (int attempt = 0; attempt < 60; ++attempt) {
            const std::size_t before = childrenAt(game(), 99).size();
            game()->showBloodScreen(hits);
            const std::vector<eng::Node*> points = childrenAt(game(), 99);
            if (points.size() == before) continue;
            ++made;
            const float scale = points.back()->getScale();
            EXPECT_GE(scale, hits * 0.5f);
            EXPECT_LE(scale, hits * 0.5f + 0.5f);
        }
        EXPECT_GT(made, 5) << "about one call in three makes a point";
        EXPECT_LT(made, 40);
    }
    frames(70);  // 0.3 s, a 0.7 s fade, then back to the pool
    EXPECT_GT(Factory::getInstance()->getStoreSize("cos/effBloodPoint.csb"), 0u);
}

TEST_F(CombatEffectsTest, NullCasingMakesNoNode) {
    const std::size_t before = game()->mapNode->getChildrenCount();
    game()->addBulletParticle("null", streetPoint(500, 200), 5, 2, 1);
    EXPECT_EQ(game()->mapNode->getChildrenCount(), before);
}

// An AK casing thrown while the hero faces right flies left: every landing left of the one before.
TEST_F(CombatEffectsTest, AkCasingFliesBackwardsFromTheFacing) {
    const char* file = "cos/bullet_down_ak.csb";
    game()->addBulletParticle(file, streetPoint(800, 200), 5, 1, -1);
    std::vector<eng::Node*> casings = childrenAt(game()->mapNode, 5);
    eng::Node* casing = nullptr;
    for (eng::Node* node : casings) {
        if (node != hero()->node) casing = node;
    }
    ASSERT_NE(casing, nullptr);
    const float start = casing->getPositionX();
    EXPECT_EQ(start, 800);
    EXPECT_EQ(casing->getOpacity(), 0);
    float last = start;
    for (int n = 0; n < 90; ++n) {
        frames(1);
        EXPECT_LE(casing->getPositionX(), last);
        last = casing->getPositionX();
    }
    EXPECT_LT(last, start - 80) << "the first bounce alone covers 80 to 150 pixels";
    EXPECT_EQ(Factory::getInstance()->getStoreSize(file), 1u) << "given back after its third bounce";
    EXPECT_FALSE(casing->isVisible());
}

// A colt casing drops straight down for 50/360 s whatever the draws, then hops up to 50 pixels aside.
TEST_F(CombatEffectsTest, ColtCasingDropsStraightDownFirst) {
    const char* file = "cos/bullet_down_colt.csb";
    game()->addBulletParticle(file, streetPoint(900, 260), 7, 2, -1);
    std::vector<eng::Node*> casings = childrenAt(game()->mapNode, 7);
    ASSERT_EQ(casings.size(), 1u);
    eng::Node* casing = casings.front();
    for (int n = 0; n < 8; ++n) {  // 8 frames < 50/360 s
        frames(1);
        EXPECT_EQ(casing->getPositionX(), 900);
    }
    EXPECT_LT(casing->getPositionY(), 260);
    frames(90);
    EXPECT_LE(std::fabs(casing->getPositionX() - 900), 50 + 50 * 2.0f / 3);
    EXPECT_EQ(casing->getPositionY(), game()->groundY);
}

// One to four drops fly from a hit; a drop landing left of the hit is mirrored and turns the other way.
TEST_F(CombatEffectsTest, BloodDropsLandingLeftAreMirrored) {
    const char* file = "cos/eff_enemy_blood.csb";
    int left = 0, right = 0;
    for (int hit = 0; hit < 12; ++hit) {
        game()->addBloodParticle(file, streetPoint(1000, 300), 0);
        // The drops of earlier hits are back in their pool, hidden.
        std::vector<eng::Node*> drops;
        for (eng::Node* node : childrenAt(game()->mapNode, 4)) {
            if (node->isVisible()) drops.push_back(node);
        }
        ASSERT_GE(drops.size(), 1u);
        ASSERT_LE(drops.size(), 4u);
        for (eng::Node* drop : drops) {
            if (drop->getRotation() == -90) {
                EXPECT_LT(drop->getScaleX(), 0);
                ++left;
            } else {
                EXPECT_GT(drop->getScaleX(), 0);
                ++right;
            }
        }
        frames(120);  // every drop of this hit has splashed, faded and gone back
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    EXPECT_GE(Factory::getInstance()->getStoreSize(file), 1u);
}

// A pooled node given back while it hung elsewhere (an earlier battle's street) is moved under this
// battle's street when it is used again.
TEST_F(CombatEffectsTest, PooledNodeFromElsewhereMovesOntoThisStreet) {
    const char* file = "cos/bullet_down_colt.csb";
    eng::RefPtr<eng::Node> elsewhere(eng::Node::create());
    eng::Node* stray = Factory::getInstance()->getNode(file);
    ASSERT_NE(stray, nullptr);
    elsewhere->addChild(stray);
    Factory::getInstance()->addToStore(file, stray);
    game()->addBulletParticle(file, streetPoint(700, 200), 5, 2, 1);
    EXPECT_EQ(stray->getParent(), game()->mapNode);
    EXPECT_EQ(stray->getLocalZOrder(), 5);
    EXPECT_EQ(elsewhere->getChildrenCount(), 0u);
}

}  // namespace
