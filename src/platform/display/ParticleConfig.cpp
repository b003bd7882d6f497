/*
 * Turns a particle configuration in XML into a ParticleConfig. fromXml() finds the root, then
 * read() fetches one number at a time straight into a config that already holds the defaults, so
 * absent settings need no handling. The first malformed number ends the reading and its message
 * becomes the error. Only when all reads succeed are the raw numbers converted to enums and a
 * count, and the count and life times brought into range.
 */
#include "platform/display/ParticleConfig.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quorvale::platform {

namespace {

// Upper limit on the particle count a configuration can ask for.
constexpr int kMostParticles = 10000;

// Reads attribute `name` of the child `element`, when both exist; false for a value that is not a
// finite number.
bool read(const pugi::xml_node& root, const char* element, const char* name, double& out, std::string& error) {
    // Absence is success and leaves out untouched, which is how the caller's default survives.
    pugi::xml_node node = root.child(element);
    if (!node) return true;
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return true;
    const char* text = attribute.value();
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // The whole text must be one number: an empty value stops at the start and "12px" leaves a
    // tail, so both fail, as do "inf" and "nan". For a speed of "fast" the message is:
    // speed.value: not a number: "fast".
    if (end == text || *end != '\0' || !std::isfinite(value)) {
        error = std::string(element) + "." + name + ": not a number: \"" + text + "\"";
        return false;
    }
    out = value;
    return true;
}

bool readColour(const pugi::xml_node& root, const char* element, ParticleConfig::Colour& c, std::string& error) {
    // Channels are independent, so a colour giving only alpha keeps its other defaults. Values are
    // stored as read, without limiting them to 0..1.
    return read(root, element, "red", c.r, error) && read(root, element, "green", c.g, error) &&
           read(root, element, "blue", c.b, error) && read(root, element, "alpha", c.a, error);
}

}  // namespace

// With 40 particles living 0.5 s this gives 80 per second. A zero lifespan gives 0 instead of a
// division by zero.
double ParticleConfig::defaultEmissionRate() const { return lifespan > 0 ? maxParticles / lifespan : 0; }

std::optional<ParticleConfig> ParticleConfig::fromXml(const pugi::xml_node& document, std::string* error) {
    // Accepts either the whole document or the root element itself. The name is still checked
    // below, because an element passed directly could be a different one.
    pugi::xml_node root = document.type() == pugi::node_document ? document.child("particleEmitterConfig") : document;
    std::string why;
    if (!root || std::string(root.name()) != "particleEmitterConfig") {
        if (error) *error = "not a particle configuration (no particleEmitterConfig root)";
        return std::nullopt;
    }
    ParticleConfig c;
    // These settings are read as doubles because read() fills nothing else, and are converted
    // after the checks. The source factor has no effect on the result, but a malformed one still
    // fails the load.
    double type = 0, maxParticles = c.maxParticles, source = 770, destination = 771;
    // The && chain stops at the first failure, so why names the earliest bad setting in this
    // order. Element names must match exactly, including the capital F in
    // FinishParticleSizeVariance.
    const bool ok =
        read(root, "emitterType", "value", type, why) && read(root, "maxParticles", "value", maxParticles, why) &&
        read(root, "particleLifeSpan", "value", c.lifespan, why) &&
        read(root, "particleLifespanVariance", "value", c.lifespanVariance, why) &&
        read(root, "duration", "value", c.duration, why) &&
        read(root, "sourcePositionVariance", "x", c.sourceVarianceX, why) &&
        read(root, "sourcePositionVariance", "y", c.sourceVarianceY, why) &&
        read(root, "angle", "value", c.angle, why) && read(root, "angleVariance", "value", c.angleVariance, why) &&
        read(root, "speed", "value", c.speed, why) && read(root, "speedVariance", "value", c.speedVariance, why) &&
        read(root, "gravity", "x", c.gravityX, why) && read(root, "gravity", "y", c.gravityY, why) &&
        read(root, "radialAcceleration", "value", c.radialAcceleration, why) &&
        read(root, "radialAccelVariance", "value", c.radialAccelerationVariance, why) &&
        read(root, "tangentialAcceleration", "value", c.tangentialAcceleration, why) &&
        read(root, "tangentialAccelVariance", "value", c.tangentialAccelerationVariance, why) &&
        read(root, "maxRadius", "value", c.maxRadius, why) &&
        read(root, "maxRadiusVariance", "value", c.maxRadiusVariance, why) &&
        read(root, "minRadius", "value", c.minRadius, why) &&
        read(root, "rotatePerSecond", "value", c.rotatePerSecond, why) &&
        read(root, "rotatePerSecondVariance", "value", c.rotatePerSecondVariance, why) &&
        read(root, "startParticleSize", "value", c.startSize, why) &&
        read(root, "startParticleSizeVariance", "value", c.startSizeVariance, why) &&
        read(root, "finishParticleSize", "value", c.endSize, why) &&
        read(root, "FinishParticleSizeVariance", "value", c.endSizeVariance, why) &&
        read(root, "rotationStart", "value", c.rotationStart, why) &&
        read(root, "rotationStartVariance", "value", c.rotationStartVariance, why) &&
        read(root, "rotationEnd", "value", c.rotationEnd, why) &&
        read(root, "rotationEndVariance", "value", c.rotationEndVariance, why) &&
        readColour(root, "startColor", c.startColour, why) &&
        readColour(root, "startColorVariance", c.startColourVariance, why) &&
        readColour(root, "finishColor", c.endColour, why) &&
        readColour(root, "finishColorVariance", c.endColourVariance, why) &&
        read(root, "blendFuncSource", "value", source, why) &&
        read(root, "blendFuncDestination", "value", destination, why);
    if (!ok) {
        if (error) *error = why;
        return std::nullopt;
    }
    (void)source;
    // Any number other than 1 means gravity, including unknown types.
    c.emitterType = type == 1 ? EmitterType::Radial : EmitterType::Gravity;
    // Clamped while still a double, since converting a double beyond int's range is undefined.
    // 1e12 becomes 10000, -5 becomes 0 and 40.9 becomes 40.
    c.maxParticles = static_cast<int>(std::clamp(maxParticles, 0.0, static_cast<double>(kMostParticles)));
    c.lifespan = std::max(0.0, c.lifespan);
    // A variance is a spread to either side, so its sign carries no meaning; -0.2 becomes 0.2.
    c.lifespanVariance = std::abs(c.lifespanVariance);
    // Only the destination factor picks the mode: 1 gives Add, while the default and every other
    // number give Normal.
    c.blendMode = destination == 1 ? BlendMode::Add : BlendMode::Normal;
    return c;
}

}  // namespace quorvale::platform
