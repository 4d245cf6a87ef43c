// The quad particle system: deterministic emission and motion, life, position types and drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/effects/ParticleSystemQuad.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "support/StageFixture.h"

using namespace eng;

namespace {

// Runs the particle system frame by frame on a real stage and compares particle counts, positions,
// colours and drawn pixels with values worked out by hand. Tests of motion, colour and drawing use
// the helper below, which gives one long-lived particle without spread, so its path can be
// calculated. The test of repeatability uses a busy emitter that depends on the global rand()
// sequence. A system only advances while it is in the running scene, so tests add it first, then
// step frames, then read the particles.
class Particles : public testsupport::StageFixture {
protected:
    // One particle at a time, no spread, a long life.
    static ParticleSystemQuad* single() {
        ParticleSystemQuad* p = ParticleSystemQuad::createWithTotalParticles(1);
        // 1000 a second is more than 16 a frame, so the only slot is filled in the first frame on
        // stage.
        p->setEmissionRate(1000);
        p->setLife(10);
        p->setStartSize(4);
        p->setEndSize(ParticleSystemQuad::END_SIZE_EQUAL_TO_START);
        p->setStartColor(Color4F(1, 0, 0, 1));
        p->setEndColor(Color4F(1, 0, 0, 1));
        return p;
    }
};

// Every spread setting in use, so that every draw of rand() counts.
ParticleSystemQuad* busy(ParticleSystemQuad::Mode mode) {
    // The gravity and the radius settings are both filled in, so the same emitter serves either
    // mode.
    ParticleSystemQuad* p = ParticleSystemQuad::createWithTotalParticles(50);
    p->setEmitterMode(mode);
    p->setEmissionRate(120);
    p->setLife(1);
    p->setLifeVar(0.5f);
    p->setAngle(90);
    p->setAngleVar(30);
    p->setPosVar(Vec2(5, 5));
    p->setStartSize(8);
    p->setStartSizeVar(2);
    p->setEndSize(2);
    p->setEndSizeVar(1);
    p->setStartColor(Color4F(1, 0.5f, 0, 1));
    p->setStartColorVar(Color4F(0, 0.2f, 0.2f, 0));
    p->setEndColor(Color4F(0.2f, 0.2f, 0.2f, 0));
    p->setStartSpin(10);
    p->setStartSpinVar(10);
    p->setEndSpin(90);
    p->setSpeed(100);
    p->setSpeedVar(20);
    p->setGravity(Vec2(0, -50));
    p->setRadialAccel(5);
    p->setTangentialAccel(3);
    p->setStartRadius(30);
    p->setStartRadiusVar(5);
    p->setEndRadius(0);
    p->setRotatePerSecond(180);
    p->setRotatePerSecondVar(30);
    return p;
}

std::vector<float> snapshot(const ParticleSystemQuad* p) {
    std::vector<float> out;
    // Flattens the particles into plain floats, so that two runs can be compared with == on
    // vectors, value by value and without tolerance.
    for (const auto& q : p->getParticles())
        out.insert(out.end(), {q.pos.x, q.pos.y, q.size, q.rotation, q.color.g, q.timeToLive});
    return out;
}

TEST_F(Particles, SameSeedSameSimulationInBothModes) {
    for (auto mode : {ParticleSystemQuad::Mode::GRAVITY, ParticleSystemQuad::Mode::RADIUS}) {
        std::vector<std::vector<float>> runs;
        for (unsigned seed : {7u, 7u, 8u}) {
            // Seeded before the emitter exists, so that each run starts at the same point of the
            // sequence. Seed 7 comes twice to show repetition, and 8 to show that the seed
            // matters.
            std::srand(seed);
            ParticleSystemQuad* p = busy(mode);
            scene->addChild(p);
            frames(40);
            runs.push_back(snapshot(p));
            // A system left on stage would keep drawing from rand() and disturb the next run.
            p->removeFromParent();
        }
        // Two empty snapshots would also be equal, so there must be particles to compare.
        ASSERT_FALSE(runs[0].empty());
        EXPECT_EQ(runs[0], runs[1]);
        EXPECT_NE(runs[0], runs[2]);
    }
}

TEST_F(Particles, EmitsAtItsRateUpToTheTotalAndStopsAfterItsDuration) {
    ParticleSystemQuad* p = ParticleSystemQuad::createWithTotalParticles(1000);
    p->setEmissionRate(600);  // ten a frame
    p->setLife(100);
    p->setDuration(0.5f);
    scene->addChild(p);
    frames(10);
    EXPECT_NEAR(static_cast<double>(p->getParticleCount()), 100, 2);
    frames(25);  // past the half second
    EXPECT_FALSE(p->isActive());
    const std::size_t emitted = p->getParticleCount();
    // Half a second at 600 a second is 300 particles, and with a life of 100 s none of them has
    // died yet.
    EXPECT_NEAR(static_cast<double>(emitted), 300, 10);  // the last frame may or may not emit
    frames(10);
    EXPECT_EQ(p->getParticleCount(), emitted);

    p->setTotalParticles(20);  // shrinking drops the surplus at once
    EXPECT_EQ(p->getParticleCount(), 20u);
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 0u);
    // Five frames would emit about 50 particles, but the total of 20 caps them.
    frames(5);
    EXPECT_EQ(p->getParticleCount(), 20u);
    EXPECT_TRUE(p->isFull());
}

TEST_F(Particles, OffStageSystemsDoNotAdvance) {
    ParticleSystemQuad* p = single();
    p->retain();
    frames(5);
    EXPECT_EQ(p->getParticleCount(), 0u);
    scene->addChild(p);
    frames(1);
    EXPECT_EQ(p->getParticleCount(), 1u);
    p->removeFromParent();
    // Leaving the stage keeps the particles. The time left is compared exactly, since a system off
    // stage must not age them at all.
    const float life = p->getParticles()[0].timeToLive;
    frames(5);
    EXPECT_EQ(p->getParticles()[0].timeToLive, life);
    p->release();
}

TEST_F(Particles, GravityModeMovesAlongTheAngleAndFalls) {
    ParticleSystemQuad* p = single();
    p->setAngle(0);
    p->setSpeed(60);
    p->setGravity(Vec2(0, -120));
    scene->addChild(p);
    frames(31);  // born in the first frame and moved in every frame, that one included
    const auto& q = p->getParticles().at(0);
    // 31 frames are 0.517 s, so x is 60 * 0.517 = 31 and the continuous fall is 120 * 0.517² / 2 =
    // 16.0. The bounds allow a drop of 14.4 to 19.2, because motion in steps differs a little from
    // the formula.
    const float t = 31.0f / 60;
    EXPECT_NEAR(q.pos.x, 60 * t, 0.05f);
    EXPECT_LT(q.pos.y, -120 * t * t / 2 * 0.9f);  // at least as far down as the continuous fall, roughly
    EXPECT_GT(q.pos.y, -120 * t * t / 2 * 1.2f);
}

TEST_F(Particles, RadiusModeCirclesTheSource) {
    ParticleSystemQuad* p = single();
    p->setEmitterMode(ParticleSystemQuad::Mode::RADIUS);
    p->setSourcePosition(Vec2(10, 10));
    p->setStartRadius(20);
    p->setEndRadius(ParticleSystemQuad::START_RADIUS_EQUAL_TO_END);
    p->setRotatePerSecond(90);
    scene->addChild(p);
    frames(30);
    const auto& q = p->getParticles().at(0);
    // With equal start and end radius the particle keeps its distance of 20, measured from the
    // source position and not from the node's origin.
    EXPECT_NEAR((q.pos - Vec2(10, 10)).length(), 20, 1e-3);
    EXPECT_NEAR(q.angle, 3.14159265f / 4, 1e-3);  // 90° a second for half a second
}

TEST_F(Particles, SizeColourAndLifeRunFromStartToEnd) {
    ParticleSystemQuad* p = single();
    p->setLife(1);
    p->setStartSize(10);
    p->setEndSize(0);
    p->setEndColor(Color4F(0, 0, 1, 0));
    // Emission has to end before the particle dies; at this rate a dead particle would be replaced
    // at once, and the system would never be empty and remove itself.
    p->setDuration(0.1f);
    p->setAutoRemoveOnFinish(true);
    p->retain();  // looked at after it has removed itself
    scene->addChild(p);
    // Half of the one-second life: the size is halfway from 10 to 0, and the colour halfway from
    // red to blue.
    frames(30);
    ASSERT_EQ(p->getParticleCount(), 1u);
    const auto& q = p->getParticles()[0];
    EXPECT_NEAR(q.size, 5, 0.2f);
    EXPECT_NEAR(q.color.r, 0.5f, 0.02f);
    EXPECT_NEAR(q.color.b, 0.5f, 0.02f);
    // 61 frames in all, just past the life of the particle.
    frames(31);
    EXPECT_EQ(p->getParent(), nullptr);  // stopped, empty, so it left the scene
    p->release();
}

TEST_F(Particles, PositionTypesDecideWhetherParticlesFollowTheEmitter) {
    struct Case {
        ParticleSystemQuad::PositionType type;
        Vec2 expected;  // drawn place, in the node's space, after the emitter moved by (30, 0)
    } cases[] = {
        {ParticleSystemQuad::PositionType::FREE, Vec2(-30, 0)},
        {ParticleSystemQuad::PositionType::RELATIVE, Vec2(-30, 0)},
        {ParticleSystemQuad::PositionType::GROUPED, Vec2(0, 0)},
    };
    for (const Case& c : cases) {
        ParticleSystemQuad* p = single();
        p->setPositionType(c.type);
        p->setPosition(100, 100);
        scene->addChild(p);
        frames(1);
        // No frame is stepped after the move, so drawPosition must work from the node's present
        // place. A particle born at x = 100 that stays there is at 100 - 130 = -30 in the node's
        // space.
        p->setPosition(130, 100);
        const Vec2 at = p->drawPosition(p->getParticles().at(0));
        EXPECT_NEAR(at.x, c.expected.x, 1e-3) << static_cast<int>(c.type);
        EXPECT_NEAR(at.y, c.expected.y, 1e-3) << static_cast<int>(c.type);
        p->removeFromParent();
    }
    // FREE keeps the world place when a parent moves; RELATIVE moves with the parent.
    for (auto type : {ParticleSystemQuad::PositionType::FREE, ParticleSystemQuad::PositionType::RELATIVE}) {
        Node* holder = Node::create();
        ParticleSystemQuad* p = single();
        p->setPositionType(type);
        holder->addChild(p);
        scene->addChild(holder);
        frames(1);
        // Only the parent moves, which is what tells the two types apart: FREE stays behind at y =
        // -50 in the node's space, and RELATIVE stays at 0.
        holder->setPosition(0, 50);
        const Vec2 at = p->drawPosition(p->getParticles().at(0));
        EXPECT_NEAR(at.y, type == ParticleSystemQuad::PositionType::FREE ? -50 : 0, 1e-3);
        holder->removeFromParent();
    }
}

TEST_F(Particles, CountsFromOutsideAreBounded) {
    EXPECT_EQ(ParticleSystemQuad::createWithTotalParticles(-1), nullptr);
    EXPECT_EQ(ParticleSystemQuad::createWithTotalParticles(ParticleSystemQuad::kMaxParticles + 1), nullptr);
    ParticleSystemQuad* p = ParticleSystemQuad::createWithTotalParticles(0);
    ASSERT_NE(p, nullptr);
    // A total that is too large is refused at creation but cut down to the maximum here. Creating
    // a system with a total of 0 is allowed.
    p->setTotalParticles(1 << 30);
    EXPECT_EQ(p->getTotalParticles(), ParticleSystemQuad::kMaxParticles);
}

TEST_F(Particles, DrawsOneTurnedQuadPerParticle) {
    ParticleSystemQuad* p = single();
    p->setStartSize(10);
    // Equal start and end spin keep the quad at 45 degrees for its whole life.
    p->setStartSpin(45);
    p->setEndSpin(45);
    p->setPosition(50, 50);
    p->setOpacity(128);
    scene->addChild(p);
    frames(1);
    Canvas canvas(100, 100);
    Renderer(canvas).render(scene);
    // The node's opacity of 128 shows in alpha alone; red stays at 255, so the canvas does not
    // hold colours multiplied by alpha.
    EXPECT_EQ(canvas.getPixel(50, 56).a, 128);  // a diamond: its top corner is 7 px above the centre
    EXPECT_EQ(canvas.getPixel(50, 56).r, 255);
    // This pixel lies within the 10 px square before turning, but its offsets of about 4.5 each
    // way add up to 9, more than the diamond's reach of 7.07.
    EXPECT_EQ(canvas.getPixel(54, 54).a, 0);  // the square's corner turned away
}

}  // namespace
