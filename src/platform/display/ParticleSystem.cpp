/*
 * Simulates short-lived particles on the CPU and draws each as a tinted, rotated quad. start sets
 * a time budget, and advanceTime spends it: it first ages or removes the living particles, then
 * calls emit for the new ones, which therefore begin at age 0. emit draws the random values and
 * turns start and end settings into per-second rates, so age has just to add rate times elapsed
 * time. render and boundsIn read the resulting particles without changing them.
 */
#include "platform/display/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/display/Renderer.hpp"

namespace quorvale::platform {

namespace {

// Multiplying by this turns the configuration's degrees into the radians that std::cos and
// std::sin take.
constexpr double kDegrees = std::numbers::pi / 180.0;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Packs a colour as 0xRRGGBB, leaving alpha out. Channels are clamped first so that none spills
// into its neighbour: (1, 0.5, 0) gives 0xFF8000.
std::uint32_t rgbOf(const ParticleConfig::Colour& c) {
    auto channel = [](double v) { return static_cast<std::uint32_t>(std::lround(clamp01(v) * 255.0)); };
    return (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

}  // namespace

ParticleSystem::ParticleSystem(const ParticleConfig& config, std::shared_ptr<Texture> texture, std::uint32_t seed)
    : config_(config), texture_(std::move(texture)), random_(seed), emissionRate_(config.defaultEmissionRate()) {
    setTouchable(false);
    particles_.reserve(static_cast<std::size_t>(config_.maxParticles));
}

void ParticleSystem::start() { start(config_.duration < 0 ? kEndless : config_.duration); }

void ParticleSystem::start(double seconds) {
    // Written as a negated test so that NaN is refused along with zero and negative times;
    // emission already running then goes on unchanged.
    if (!(seconds > 0)) return;
    emitting_ = true;
    emissionTime_ = seconds;
}

void ParticleSystem::stop(bool clearParticles) {
    emitting_ = false;
    emissionTime_ = 0;
    // A leftover fraction of an interval must not bring the next start's first particle forward.
    pending_ = 0;
    if (clearParticles) particles_.clear();
}

void ParticleSystem::setConfig(const ParticleConfig& config) {
    config_ = config;
    emissionRate_ = config_.defaultEmissionRate();
    // A lower limit cuts from the back of the vector, which is not sorted by age, since removal in
    // advanceTime moves particles about.
    if (numParticles() > config_.maxParticles) particles_.resize(static_cast<std::size_t>(config_.maxParticles));
}

// Every call advances random_, so the order and number of calls in emit are part of what makes a
// run repeatable.
double ParticleSystem::spread() { return std::uniform_real_distribution<double>(-1.0, 1.0)(random_); }

void ParticleSystem::emit() {
    const ParticleConfig& c = config_;
    Particle p;
    p.lifespan = c.lifespan + c.lifespanVariance * spread();
    // The rates below divide by the lifespan, so a particle whose variance leaves it no time is
    // dropped here.
    if (p.lifespan <= 0) return;
    p.x = p.startX = emitterX_ + c.sourceVarianceX * spread();
    p.y = p.startY = emitterY_ + c.sourceVarianceY * spread();
    const double angle = (c.angle + c.angleVariance * spread()) * kDegrees;
    const double speed = c.speed + c.speedVariance * spread();
    p.vx = std::cos(angle) * speed;
    p.vy = std::sin(angle) * speed;
    p.radialAcceleration = c.radialAcceleration + c.radialAccelerationVariance * spread();
    p.tangentialAcceleration = c.tangentialAcceleration + c.tangentialAccelerationVariance * spread();
    p.emitRadius = c.maxRadius + c.maxRadiusVariance * spread();
    // Takes the radius from maxRadius towards minRadius over the lifespan: 100 to 20 in 2 seconds
    // is -40 per second. The particle's own variance shifts both ends alike.
    p.emitRadiusDelta = (c.minRadius - c.maxRadius) / p.lifespan;
    p.emitRotation = angle;
    p.emitRotationDelta = (c.rotatePerSecond + c.rotatePerSecondVariance * spread()) * kDegrees;
    const double startSize = std::max(0.1, c.startSize + c.startSizeVariance * spread());
    const double endSize = std::max(0.1, c.endSize + c.endSizeVariance * spread());
    p.size = startSize;
    p.sizeDelta = (endSize - startSize) / p.lifespan;
    const double rotationStart = (c.rotationStart + c.rotationStartVariance * spread()) * kDegrees;
    const double rotationEnd = (c.rotationEnd + c.rotationEndVariance * spread()) * kDegrees;
    p.rotation = rotationStart;
    p.rotationDelta = (rotationEnd - rotationStart) / p.lifespan;
    auto colour = [this](const ParticleConfig::Colour& base, const ParticleConfig::Colour& variance) {
        return ParticleConfig::Colour{clamp01(base.r + variance.r * spread()), clamp01(base.g + variance.g * spread()),
                                      clamp01(base.b + variance.b * spread()), clamp01(base.a + variance.a * spread())};
    };
    p.colour = colour(c.startColour, c.startColourVariance);
    const ParticleConfig::Colour end = colour(c.endColour, c.endColourVariance);
    p.colourDelta = {(end.r - p.colour.r) / p.lifespan, (end.g - p.colour.g) / p.lifespan,
                     (end.b - p.colour.b) / p.lifespan, (end.a - p.colour.a) / p.lifespan};
    particles_.push_back(p);
}

void ParticleSystem::age(Particle& p, double dt) {
    // Radial particles are placed afresh from the emitter's current position, angle and radius;
    // velocity, gravity and the accelerations play no part.
    if (config_.emitterType == ParticleConfig::EmitterType::Radial) {
        p.emitRotation += p.emitRotationDelta * dt;
        p.emitRadius += p.emitRadiusDelta * dt;
        p.x = emitterX_ - std::cos(p.emitRotation) * p.emitRadius;
        p.y = emitterY_ - std::sin(p.emitRotation) * p.emitRadius;
    } else {
        double dx = p.x - p.startX, dy = p.y - p.startY;
        const double length = std::hypot(dx, dy);
        // Makes the offset from the start point a unit direction. Near the start it stays as it
        // is, tiny, which avoids dividing by zero.
        if (length > 0.01) dx /= length, dy /= length;
        // The tangential direction is the radial one turned a quarter: (-dy, dx). With direction
        // (0.6, 0.8), radial 10, tangential 5 and no gravity, the acceleration is (2, 11).
        const double ax = config_.gravityX + dx * p.radialAcceleration - dy * p.tangentialAcceleration;
        const double ay = config_.gravityY + dy * p.radialAcceleration + dx * p.tangentialAcceleration;
        p.vx += ax * dt;
        p.vy += ay * dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
    }
    p.size = std::max(0.0, p.size + p.sizeDelta * dt);
    p.rotation += p.rotationDelta * dt;
    p.colour.r += p.colourDelta.r * dt;
    p.colour.g += p.colourDelta.g * dt;
    p.colour.b += p.colourDelta.b * dt;
    p.colour.a += p.colourDelta.a * dt;
}

void ParticleSystem::advanceTime(double seconds) {
    if (!(seconds > 0) || isDisposed()) return;
    // Age the living particles; the dead ones leave (the last one takes a dead one's place).
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += seconds;
        if (p.age >= p.lifespan) {
            // The index stays put so that the particle moved in from the back is aged in this same
            // step.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        age(p, seconds);
        ++i;
    }
    if (!emitting_) return;
    // A step longer than the time left emits just for that remainder.
    const double emitting = std::min(seconds, emissionTime_);
    if (emissionRate_ > 0) {
        const double interval = 1.0 / emissionRate_;
        pending_ += emitting;
        // At 10 particles per second the interval is 0.1, so a step of 0.25 emits two and carries
        // about 0.05 over to the next step.
        while (pending_ >= interval) {
            pending_ -= interval;
            // The interval is spent even when the system is full, so no backlog bursts out once
            // room appears.
            if (numParticles() < config_.maxParticles) emit();
        }
    }
    // An endless emission holds infinity, which stays infinite after any finite subtraction and so
    // never reaches the stop below.
    emissionTime_ -= seconds;
    if (emissionTime_ <= 0) stop();
}

Rectangle ParticleSystem::boundsIn(const Matrix& toTarget) const {
    // With no particles the bounds shrink to a zero-size rectangle at the emitter.
    if (particles_.empty()) return toTarget.transformRect(Rectangle(emitterX_, emitterY_, 0, 0));
    double left = particles_.front().x, top = particles_.front().y, right = left, bottom = top;
    for (const Particle& p : particles_) {
        const double half = p.size / 2;
        left = std::min(left, p.x - half), right = std::max(right, p.x + half);
        top = std::min(top, p.y - half), bottom = std::max(bottom, p.y + half);
    }
    return toTarget.transformRect(Rectangle(left, top, right - left, bottom - top));
}

void ParticleSystem::render(Renderer& renderer, const RenderState& state) {
    if (!texture_ || particles_.empty() || texture_->width() <= 0) return;
    const double w = texture_->width(), h = texture_->height();
    RenderState own = state;
    // The configured additive blending applies just while the object's own mode is Auto; an
    // explicit mode wins.
    if (config_.blendMode == BlendMode::Add && blendMode() == BlendMode::Auto) own.blendMode = BlendMode::Add;
    for (const Particle& p : particles_) {
        const double alpha = clamp01(p.colour.a);
        if (alpha <= 0 || p.size <= 0) continue;
        // The scale makes the drawn width equal p.size and keeps the texture's proportions: size
        // 16 with a 64 by 32 texture gives 0.25, so 16 by 8.
        const double s = p.size / w, cs = std::cos(p.rotation) * s, sn = std::sin(p.rotation) * s;
        own.matrix = Matrix(cs, sn, -sn, cs, p.x, p.y).then(state.matrix);
        own.alpha = state.alpha * alpha;
        // The quad is centred on the local origin so that it turns about the particle's position.
        renderer.drawTexture(texture_.get(), Rectangle(-w / 2, -h / 2, w, h), own, rgbOf(p.colour));
    }
}

void ParticleSystem::dispose() {
    particles_.clear();
    emitting_ = false;
    texture_.reset();
    DisplayObject::dispose();
}

}  // namespace quorvale::platform
