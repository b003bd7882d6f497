#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/PlatfromerConstants.hpp"
#include "platform/display/ParticleConfig.hpp"

namespace quorvale {
class IKivAssetManager;
class IKivFlumpAnimationMaster;
class ISoundManager;
namespace engine {
class IRandom;
}
namespace platform {
class Juggler;
class MovieClip;
class ParticleSystem;
}  // namespace platform
}  // namespace quorvale

namespace quorvale::view {

// What the level view and its object views draw with: the loaded assets, the animation-library
// service for the crate movies, the sound manager, the display engine's animation clock (clips,
// movies, particles and the pop-ups' tweens) and a random source of the view's own (never the
// engine's, so drawing cannot change how a level plays). Sound and the animation service may be
// missing: nothing is played, and crates then count as loaded without a movie.
struct ViewContext {
    IKivAssetManager* assets = nullptr;
    IKivFlumpAnimationMaster* flump = nullptr;
    ISoundManager* sound = nullptr;
    platform::Juggler* clock = nullptr;
    engine::IRandom* random = nullptr;
    engine::PlatfromerConstants constants;
    // The stage size, used when the level's container is not on a stage.
    double stageWidth = 1280;
    double stageHeight = 720;

    double assetScale() const { return constants.ASSETS_SCALE_FACTOR; }
    // Bursts exist only when the asset scale is not 1.
    bool particles() const { return constants.ASSETS_SCALE_FACTOR != 1; }

    // The clip of the textures whose names begin with prefix, at fps; nullptr (and a trace) when there
    // are none.
    std::shared_ptr<platform::MovieClip> clip(const std::string& prefix, double fps) const;
    // The particle system of a configuration and a texture; nullptr (and a trace) when the
    // configuration is missing or unreadable. A missing texture gives a system that draws nothing.
    // A particle configuration by name; none (and a trace) when it is missing or unreadable.
    std::optional<platform::ParticleConfig> particleConfig(const std::string& config) const;
    std::shared_ptr<platform::ParticleSystem> particleSystem(const std::string& config,
                                                             const std::string& texture) const;
    void playSound(const std::string& name) const;
    // Uniform in [0, 1).
    double random01() const;
    // A whole number from 0 to count - 1.
    int randomIndex(int count) const;
};

}  // namespace quorvale::view
