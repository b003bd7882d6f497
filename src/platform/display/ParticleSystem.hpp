#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "platform/Juggler.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/ParticleConfig.hpp"
#include "platform/display/Texture.hpp"

namespace quorvale::platform {

// A particle emitter and its particles, drawn as tinted quads of one texture in one batch. It runs on
// the animation clock: add it to a Juggler (it leaves the clock once disposed). Particles live in the
// system's own space, where the emitter stands at (emitterX, emitterY); moving the emitter does not
// move particles already emitted.
//
// start(seconds) emits at emissionRate particles per second for that long (kEndless: until stop());
// emission stops by itself when the time is up and the particles then die out. The random spread of
// every setting comes from the system's own generator, seeded at construction, so a system replays
// the same way for the same seed and the same steps.
class ParticleSystem : public DisplayObject, public IAnimatable {
public:
    static constexpr double kEndless = std::numeric_limits<double>::infinity();

    // texture may be null: the system then emits and ages particles but draws nothing.
    ParticleSystem(const ParticleConfig& config, std::shared_ptr<Texture> texture, std::uint32_t seed = 1);

    // Emission for the given seconds; without an argument, the configuration's duration (endless when
    // it is negative). Restarting while emitting sets the remaining time anew.
    void start();
    void start(double seconds);
    // Stops emitting; clearParticles also removes the living particles at once.
    void stop(bool clearParticles = false);
    bool isEmitting() const { return emitting_; }

    double emitterX() const { return emitterX_; }
    double emitterY() const { return emitterY_; }
    void setEmitterX(double x) { emitterX_ = x; }
    void setEmitterY(double y) { emitterY_ = y; }
    void setEmitterPosition(double x, double y) { emitterX_ = x, emitterY_ = y; }
    // Particles per second (the configuration's default until set).
    double emissionRate() const { return emissionRate_; }
    void setEmissionRate(double perSecond) { emissionRate_ = perSecond > 0 ? perSecond : 0; }

    // Takes a new configuration in place: living particles keep their course; emission, the emitter
    // position and the place on the clock stay; the emission rate becomes the new default.
    void setConfig(const ParticleConfig& config);
    const ParticleConfig& config() const { return config_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

    int numParticles() const { return static_cast<int>(particles_.size()); }
    struct Particle {
        double x = 0, y = 0, startX = 0, startY = 0;
        double vx = 0, vy = 0;
        double radialAcceleration = 0, tangentialAcceleration = 0;
        double emitRadius = 0, emitRadiusDelta = 0, emitRotation = 0, emitRotationDelta = 0;
        double size = 0, sizeDelta = 0, rotation = 0, rotationDelta = 0;
        ParticleConfig::Colour colour, colourDelta;
        double age = 0, lifespan = 0;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    void advanceTime(double seconds) override;
    bool isFinished() const override { return isDisposed(); }

    Rectangle boundsIn(const Matrix& toTarget) const override;
    // Particles are never hit.
    DisplayObject* hitTest(const Point&) override { return nullptr; }
    void render(Renderer& renderer, const RenderState& state) override;
    void dispose() override;

private:
    double spread();  // uniform in [-1, 1]
    void emit();
    void age(Particle& p, double seconds);

    ParticleConfig config_;
    std::shared_ptr<Texture> texture_;
    std::mt19937 random_;
    std::vector<Particle> particles_;
    double emitterX_ = 0, emitterY_ = 0;
    double emissionRate_ = 0;
    double emissionTime_ = 0;  // seconds of emission left
    double pending_ = 0;       // seconds of emission not yet turned into particles
    bool emitting_ = false;
};

}  // namespace quorvale::platform
