// Emission, ageing and motion of the quad particle system.
#include "engine/effects/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/scene/Creation.h"

namespace eng {

namespace {

// Simulates particles on the CPU. Each update first emits what the rate allows, then advances
// every live particle and drops those whose life has run out. addParticle fixes a particle's
// random values at birth, mostly as rates of change per second, and advance applies these over
// time in either gravity or radius mode. Positions are kept relative to the emitter; drawPosition
// combines them with the place recorded at birth.
float spread() {
    return static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX) * 2.0f - 1.0f;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float radians(float degrees) {
    return degrees * static_cast<float>(M_PI) / 180.0f;
}

// Each channel gets its own random offset, so hue varies as well as brightness. A base of 0.9 with
// variance 0.3 can reach 1.2 and is cut to 1.
Color4F spreadColor(const Color4F& base, const Color4F& variance) {
    float r = clamp01(base.r + variance.r * spread());
    float g = clamp01(base.g + variance.g * spread());
    float b = clamp01(base.b + variance.b * spread());
    float a = clamp01(base.a + variance.a * spread());
    return Color4F(r, g, b, a);
}

// Change per second that takes `from` to `to` over a life; none for a particle without life.
float perSecond(float from, float to, float life) {
    // Going from 10 to 4 over 2 seconds gives -3 per second. The test also avoids a division by
    // zero.
    return life > 0 ? (to - from) / life : 0;
}

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int total) {
    return finishCreation(new (std::nothrow) ParticleSystemQuad(),
                          [total](ParticleSystemQuad* p) { return p->initWithTotalParticles(total); });
}

bool ParticleSystemQuad::init() {
    return initWithTotalParticles(0);
}

bool ParticleSystemQuad::initWithTotalParticles(int total) {
    // An out-of-range total fails creation here, whereas setTotalParticles clamps it.
    if (total < 0 || total > kMaxParticles || !Node::init()) return false;
    _totalParticles = total;
    return true;
}

void ParticleSystemQuad::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystemQuad::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystemQuad::setTotalParticles(int total) {
    _totalParticles = std::clamp(total, 0, kMaxParticles);
    // Shrinking cuts from the back, where the newest particles are.
    if (_particles.size() > static_cast<std::size_t>(_totalParticles)) _particles.resize(_totalParticles);
}

void ParticleSystemQuad::setBlendAdditive(bool additive) {
    _blendFunc = additive ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_PREMULTIPLIED;
}

void ParticleSystemQuad::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
}

// Ends emission only: live particles stay in the list and update keeps ageing them until they die.
void ParticleSystemQuad::stopSystem() {
    _active = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

// The emitter's place at birth, in the space that drawPosition later converts from: world for
// FREE, parent for RELATIVE. The two switches must agree.
Vec2 ParticleSystemQuad::emitterPlace() const {
    switch (_positionType) {
        case PositionType::FREE:
            return convertToWorldSpace(Vec2::ZERO);
        case PositionType::RELATIVE:
            return getPosition();
        case PositionType::GROUPED:
            break;
    }
    return Vec2::ZERO;
}

// Keeps a particle where it was born while the node moves on. In RELATIVE mode, without rotation
// or scale, a particle born with the node at (100,0) and drawn with it at (130,0) has its birth
// place at (-30,0) in node space, to which pos is added.
Vec2 ParticleSystemQuad::drawPosition(const Particle& particle) const {
    switch (_positionType) {
        case PositionType::FREE:
            return convertToNodeSpace(particle.startPos) + particle.pos;
        case PositionType::RELATIVE:
            return getParentToNodeTransform().apply(particle.startPos) + particle.pos;
        case PositionType::GROUPED:
            break;
    }
    return particle.pos;
}

void ParticleSystemQuad::update(float dt) {
    // Emission comes first, so new particles are already advanced by this same dt.
    emit(dt);
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [this, dt](Particle& p) { return !advance(p, dt); }),
                     _particles.end());
    if (_autoRemoveOnFinish && !_active && _particles.empty()) {
        unscheduleUpdate();
        removeFromParent();  // the parent's reference goes to the release pool: safe inside update
    }
}

void ParticleSystemQuad::emit(float dt) {
    // Written as a negated comparison so that a NaN rate is refused along with zero and negative
    // ones, before the division below.
    if (!_active || !(_emissionRate > 0)) return;
    const float interval = 1.0f / _emissionRate;
    // No time is saved up while the system is full; otherwise a burst would follow as soon as room
    // appeared.
    if (!isFull()) _emitCounter += dt;
    // At 10 per second the interval is 0.1, so a dt of 0.25 emits two particles and carries about
    // 0.05 into the next update.
    while (!isFull() && _emitCounter > interval) {
        addParticle();
        _emitCounter -= interval;
    }
    _elapsed += dt;
    if (_duration != DURATION_INFINITY && _duration < _elapsed) stopSystem();
}

void ParticleSystemQuad::addParticle() {
    Particle p;
    // A life of 0 is possible; advance then removes the particle in the same update.
    p.timeToLive = std::max(0.0f, _life + _lifeVar * spread());
    // Drawn in separate statements because the order in which function arguments are evaluated is
    // not fixed, which would make the random sequence vary between compilers.
    const float varX = _posVar.x * spread();
    const float varY = _posVar.y * spread();
    p.pos = _sourcePosition + Vec2(varX, varY);

    const Color4F start = spreadColor(_startColor, _startColorVar);
    const Color4F end = spreadColor(_endColor, _endColorVar);
    p.color = start;
    p.deltaColor = Color4F(perSecond(start.r, end.r, p.timeToLive), perSecond(start.g, end.g, p.timeToLive),
                           perSecond(start.b, end.b, p.timeToLive), perSecond(start.a, end.a, p.timeToLive));

    p.size = std::max(0.0f, _startSize + _startSizeVar * spread());
    // The marker value means no size change, so deltaSize keeps its initial value.
    if (_endSize != END_SIZE_EQUAL_TO_START) {
        float endSize = std::max(0.0f, _endSize + _endSizeVar * spread());
        p.deltaSize = perSecond(p.size, endSize, p.timeToLive);
    }
    p.rotation = _startSpin + _startSpinVar * spread();
    const float endSpin = _endSpin + _endSpinVar * spread();
    p.deltaRotation = perSecond(p.rotation, endSpin, p.timeToLive);
    p.startPos = emitterPlace();

    const float angle = radians(_angle + _angleVar * spread());
    if (_mode == Mode::GRAVITY)
        initGravity(p, angle);
    else
        initRadius(p, angle);
    _particles.push_back(p);
}

void ParticleSystemQuad::initGravity(Particle& p, float angleRadians) {
    const float speed = _speed + _speedVar * spread();
    // dir is a velocity, not a unit vector: its length is the speed.
    p.dir = Vec2(std::cos(angleRadians), std::sin(angleRadians)) * speed;
    p.radialAccel = _radialAccel + _radialAccelVar * spread();
    p.tangentialAccel = _tangentialAccel + _tangentialAccelVar * spread();
    // Replaces the start spin set in addParticle. The sign is flipped because atan2 counts
    // counterclockwise and node rotation counts clockwise: a dir of (0,5) gives -90.
    if (_rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) * 180.0f / static_cast<float>(M_PI);
}

// Sets no position: advance computes pos from angle and radius, overwriting the one chosen in
// addParticle, so the position variance does not show in this mode.
void ParticleSystemQuad::initRadius(Particle& p, float angleRadians) {
    p.radius = _startRadius + _startRadiusVar * spread();
    if (_endRadius != START_RADIUS_EQUAL_TO_END) {
        float endRadius = _endRadius + _endRadiusVar * spread();
        p.deltaRadius = perSecond(p.radius, endRadius, p.timeToLive);
    }
    p.angle = angleRadians;
    // Holds radians per second despite its name, as advance adds it to an angle in radians.
    p.degreesPerSecond = radians(_rotatePerSecond + _rotatePerSecondVar * spread());
}

// Moves one particle by dt and returns false once its life is used up, which tells update to erase
// it.
bool ParticleSystemQuad::advance(Particle& p, float dt) const {
    p.timeToLive -= dt;
    if (!(p.timeToLive > 0)) return false;
    if (_mode == Mode::GRAVITY) {
        const Vec2 radial = (p.pos - _sourcePosition).getNormalized();
        // The radial direction turned a quarter counterclockwise.
        const Vec2 tangential(-radial.y, radial.x);
        // Velocity changes before position, so the step uses the new velocity. With gravity
        // (0,-10), dir (0,5), no other acceleration and dt 0.1, dir becomes (0,4) and pos moves by
        // (0,0.4).
        p.dir += (radial * p.radialAccel + tangential * p.tangentialAccel + _gravity) * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.pos = _sourcePosition + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    // Clamped at each step, as the last step or rounding may carry a channel past its end value
    // and out of range.
    p.color = Color4F(clamp01(p.color.r + p.deltaColor.r * dt), clamp01(p.color.g + p.deltaColor.g * dt),
                      clamp01(p.color.b + p.deltaColor.b * dt), clamp01(p.color.a + p.deltaColor.a * dt));
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    if (_mode == Mode::GRAVITY && _rotationIsDir)
        p.rotation = -std::atan2(p.dir.y, p.dir.x) * 180.0f / static_cast<float>(M_PI);
    else
        p.rotation += p.deltaRotation * dt;
    return true;
}

}  // namespace eng
