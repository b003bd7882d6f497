#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>

#include "platform/display/BlendMode.hpp"

namespace quorvale::platform {

// What one particle emitter does, as read from a ".pex" particle configuration: an XML document whose
// root `particleEmitterConfig` holds one element per setting, the number in the attribute `value`
// (points as `x`/`y`, colours as `red`/`green`/`blue`/`alpha` from 0 to 1):
//
//   <particleEmitterConfig>
//     <emitterType value="0"/>                  0 gravity (particles fly), 1 radial (they orbit)
//     <maxParticles value="40"/>                the most alive at once
//     <particleLifeSpan value="0.6"/>  <particleLifespanVariance value="0.2"/>   seconds
//     <duration value="-1"/>                    seconds of emission when started without a time; -1 endless
//     <sourcePositionVariance x="4" y="4"/>     spawn spread around the emitter (points)
//     <angle value="270"/> <angleVariance value="30"/>      direction, degrees clockwise from +x (y down)
//     <speed value="80"/>  <speedVariance value="20"/>      points per second
//     <gravity x="0" y="120"/>                  points per second²
//     <radialAcceleration value="0"/> <radialAccelVariance value="0"/>
//     <tangentialAcceleration value="0"/> <tangentialAccelVariance value="0"/>
//     <maxRadius value="40"/> <maxRadiusVariance value="0"/> <minRadius value="0"/>     radial type
//     <rotatePerSecond value="0"/> <rotatePerSecondVariance value="0"/>                 radial, degrees
//     <startParticleSize value="12"/> <startParticleSizeVariance value="4"/>            points (texture width)
//     <finishParticleSize value="2"/> <FinishParticleSizeVariance value="0"/>
//     <rotationStart value="0"/> <rotationStartVariance value="0"/>                     degrees
//     <rotationEnd value="0"/> <rotationEndVariance value="0"/>
//     <startColor red="1" green="1" blue="1" alpha="1"/> <startColorVariance .../>
//     <finishColor red="1" green="1" blue="1" alpha="0"/> <finishColorVariance .../>
//     <blendFuncSource value="770"/> <blendFuncDestination value="1"/>   destination 1 (GL_ONE): additive
//   </particleEmitterConfig>
//
// A missing element keeps its default (below); the element `texture`, if any, is ignored: the picture
// is given with the configuration.
struct ParticleConfig {
    struct Colour {
        double r = 1, g = 1, b = 1, a = 1;
    };
    enum class EmitterType { Gravity = 0, Radial = 1 };

    EmitterType emitterType = EmitterType::Gravity;
    int maxParticles = 50;
    double lifespan = 1, lifespanVariance = 0;
    double duration = -1;
    double sourceVarianceX = 0, sourceVarianceY = 0;
    double angle = 0, angleVariance = 0;  // degrees
    double speed = 0, speedVariance = 0;
    double gravityX = 0, gravityY = 0;
    double radialAcceleration = 0, radialAccelerationVariance = 0;
    double tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    double maxRadius = 0, maxRadiusVariance = 0, minRadius = 0;
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees
    double startSize = 10, startSizeVariance = 0, endSize = 10, endSizeVariance = 0;
    double rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;  // degrees
    Colour startColour, startColourVariance{0, 0, 0, 0}, endColour, endColourVariance{0, 0, 0, 0};
    BlendMode blendMode = BlendMode::Normal;

    // Particles per second: maxParticles / lifespan, so a steady emitter keeps about maxParticles alive.
    double defaultEmissionRate() const;

    // nullopt, with the reason in *error, when the document has no `particleEmitterConfig` root or a
    // value is not a number; counts and times out of range are brought into range.
    static std::optional<ParticleConfig> fromXml(const pugi::xml_node& document, std::string* error = nullptr);
};

}  // namespace quorvale::platform
