// A point-particle emitter (gravity or radius mode) stepped once per frame and drawn as textured or solid
// quads.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/RefContainers.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Texture2D.h"

namespace eng {

// Simulation (deterministic for a given rand() seed): while the node is on stage its update(dt) emits
// emissionRate particles a second (never more than the total count alive), ages and moves them, and stops
// emitting once `duration` seconds have passed (DURATION_INFINITY: never). Every random spread is
// value + variance × r, r = rand() / RAND_MAX × 2 − 1, drawn per new particle in this order: life, position
// x, y, start colour r, g, b, a, end colour r, g, b, a, start size, end size (unless
// END_SIZE_EQUAL_TO_START), start spin, end spin, angle, then speed, radial and tangential acceleration
// (gravity mode) or start radius, end radius (unless START_RADIUS_EQUAL_TO_END), degrees per second (radius
// mode).
//
// Gravity mode: a particle leaves the source in the direction `angle` (degrees, counter-clockwise from +x)
// at `speed`, accelerated by gravity plus its radial (away from the source) and tangential acceleration.
// Radius mode: it circles the source, its radius going from start to end radius over its life while its
// angle turns by rotatePerSecond degrees a second.
//
// Sizes and spins go linearly from start to end over each particle's life; colours likewise. The quad is
// size × size points, turned clockwise by the spin, tinted by the colour and the node's opacity.
// Position types: FREE particles stay where they were emitted in the world when the emitter moves;
// RELATIVE ones stay put in the parent's space; GROUPED ones move with the emitter.
class ParticleSystemQuad : public Node {
public:
    enum class Mode { GRAVITY, RADIUS };
    enum class PositionType { FREE, RELATIVE, GROUPED };

    static constexpr float DURATION_INFINITY = -1;
    static constexpr float END_SIZE_EQUAL_TO_START = -1;
    static constexpr float START_RADIUS_EQUAL_TO_END = -1;
    // Counts from outside are bounded.
    static constexpr int kMaxParticles = 100000;

    struct Particle {
        Vec2 pos;       // relative to the source, in the node's space
        Vec2 startPos;  // emitter place at birth (world for FREE, parent space for RELATIVE)
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // Gravity mode.
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // Radius mode (radians).
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    // An emitter for at most `total` particles (0 .. kMaxParticles, otherwise nullptr), gravity mode,
    // infinite duration, nothing emitted until the settings are made.
    static ParticleSystemQuad* createWithTotalParticles(int total);
    bool init() override;
    virtual bool initWithTotalParticles(int total);

    // ---- Life ----------------------------------------------------------------------------------------
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    // Starts emitting again from time 0 with no particles alive.
    void resetSystem();
    // Stops emitting; living particles finish their lives.
    void stopSystem();
    bool isActive() const { return _active; }
    bool isFull() const { return _particles.size() >= static_cast<std::size_t>(_totalParticles); }
    std::size_t getParticleCount() const { return _particles.size(); }
    const std::vector<Particle>& getParticles() const { return _particles; }
    // Where a particle is drawn, in the node's space (its position type applied).
    Vec2 drawPosition(const Particle& particle) const;
    // When set, the node removes itself (with clean-up) once it has stopped and every particle is gone.
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemoveOnFinish = autoRemove; }

    // ---- Emitter ------------------------------------------------------------------------------------
    int getTotalParticles() const { return _totalParticles; }
    // Clamped to 0 .. kMaxParticles; particles beyond the new count are dropped.
    void setTotalParticles(int total);
    Mode getEmitterMode() const { return _mode; }
    void setEmitterMode(Mode mode) { _mode = mode; }
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType type) { _positionType = type; }
    float getDuration() const { return _duration; }
    void setDuration(float seconds) { _duration = seconds; }
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float perSecond) { _emissionRate = perSecond; }
    float getLife() const { return _life; }
    void setLife(float seconds) { _life = seconds; }
    float getLifeVar() const { return _lifeVar; }
    void setLifeVar(float seconds) { _lifeVar = seconds; }
    float getAngle() const { return _angle; }
    void setAngle(float degrees) { _angle = degrees; }
    float getAngleVar() const { return _angleVar; }
    void setAngleVar(float degrees) { _angleVar = degrees; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setSourcePosition(const Vec2& position) { _sourcePosition = position; }
    const Vec2& getPosVar() const { return _posVar; }
    void setPosVar(const Vec2& variance) { _posVar = variance; }

    // ---- Gravity mode -------------------------------------------------------------------------------
    const Vec2& getGravity() const { return _gravity; }
    void setGravity(const Vec2& gravity) { _gravity = gravity; }
    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    float getSpeedVar() const { return _speedVar; }
    void setSpeedVar(float variance) { _speedVar = variance; }
    float getRadialAccel() const { return _radialAccel; }
    void setRadialAccel(float accel) { _radialAccel = accel; }
    float getRadialAccelVar() const { return _radialAccelVar; }
    void setRadialAccelVar(float variance) { _radialAccelVar = variance; }
    float getTangentialAccel() const { return _tangentialAccel; }
    void setTangentialAccel(float accel) { _tangentialAccel = accel; }
    float getTangentialAccelVar() const { return _tangentialAccelVar; }
    void setTangentialAccelVar(float variance) { _tangentialAccelVar = variance; }
    // Spin each particle to face its direction of travel instead of using the spin settings.
    bool getRotationIsDir() const { return _rotationIsDir; }
    void setRotationIsDir(bool isDir) { _rotationIsDir = isDir; }

    // ---- Radius mode --------------------------------------------------------------------------------
    float getStartRadius() const { return _startRadius; }
    void setStartRadius(float radius) { _startRadius = radius; }
    float getStartRadiusVar() const { return _startRadiusVar; }
    void setStartRadiusVar(float variance) { _startRadiusVar = variance; }
    float getEndRadius() const { return _endRadius; }
    void setEndRadius(float radius) { _endRadius = radius; }
    float getEndRadiusVar() const { return _endRadiusVar; }
    void setEndRadiusVar(float variance) { _endRadiusVar = variance; }
    float getRotatePerSecond() const { return _rotatePerSecond; }
    void setRotatePerSecond(float degrees) { _rotatePerSecond = degrees; }
    float getRotatePerSecondVar() const { return _rotatePerSecondVar; }
    void setRotatePerSecondVar(float degrees) { _rotatePerSecondVar = degrees; }

    // ---- Look ---------------------------------------------------------------------------------------
    float getStartSize() const { return _startSize; }
    void setStartSize(float size) { _startSize = size; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float variance) { _startSizeVar = variance; }
    float getEndSize() const { return _endSize; }
    void setEndSize(float size) { _endSize = size; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float variance) { _endSizeVar = variance; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpin(float degrees) { _startSpin = degrees; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float degrees) { _startSpinVar = degrees; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpin(float degrees) { _endSpin = degrees; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float degrees) { _endSpinVar = degrees; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setStartColorVar(const Color4F& variance) { _startColorVar = variance; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setEndColorVar(const Color4F& variance) { _endColorVar = variance; }

    // Null draws solid quads.
    Texture2D* getTexture() const { return _texture.get(); }
    void setTexture(Texture2D* texture) { _texture = texture; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    // Additive: (SRC_ALPHA, ONE); switching it off gives the normal premultiplied blend.
    bool isBlendAdditive() const { return _blendFunc == BlendFunc::ADDITIVE; }
    void setBlendAdditive(bool additive);

protected:
    ParticleSystemQuad() = default;

private:
    void emit(float dt);
    void addParticle();
    void initGravity(Particle& p, float angleRadians);
    void initRadius(Particle& p, float angleRadians);
    // False once the particle's life is over.
    bool advance(Particle& p, float dt) const;
    Vec2 emitterPlace() const;

    std::vector<Particle> _particles;
    int _totalParticles = 0;
    bool _active = true;
    bool _autoRemoveOnFinish = false;
    float _elapsed = 0;
    float _emitCounter = 0;

    Mode _mode = Mode::GRAVITY;
    PositionType _positionType = PositionType::FREE;
    float _duration = DURATION_INFINITY;
    float _emissionRate = 0;
    float _life = 0, _lifeVar = 0;
    float _angle = 0, _angleVar = 0;
    Vec2 _sourcePosition, _posVar;

    Vec2 _gravity;
    float _speed = 0, _speedVar = 0;
    float _radialAccel = 0, _radialAccelVar = 0;
    float _tangentialAccel = 0, _tangentialAccelVar = 0;
    bool _rotationIsDir = false;

    float _startRadius = 0, _startRadiusVar = 0;
    float _endRadius = 0, _endRadiusVar = 0;
    float _rotatePerSecond = 0, _rotatePerSecondVar = 0;

    float _startSize = 0, _startSizeVar = 0;
    float _endSize = 0, _endSizeVar = 0;
    float _startSpin = 0, _startSpinVar = 0;
    float _endSpin = 0, _endSpinVar = 0;
    Color4F _startColor, _startColorVar, _endColor, _endColorVar;

    RefPtr<Texture2D> _texture;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace eng
