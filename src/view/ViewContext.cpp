/*
 * Turns asset names into clips and particle systems, and wraps the sound and random sources so
 * that either may be null. A failed clip or configuration lookup is traced by name and comes back
 * empty, so callers must test the result. particleSystem builds on particleConfig, then takes its
 * seed from random01.
 */
#include "view/ViewContext.hpp"

#include <cmath>

#include "app/api/IKivAssetManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/core/Trace.hpp"
#include "engine/core/Random.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/ParticleSystem.hpp"

namespace quorvale::view {

std::shared_ptr<platform::MovieClip> ViewContext::clip(const std::string& prefix, double fps) const {
    std::vector<std::shared_ptr<platform::Texture>> frames;
    // A null asset manager or an empty prefix leaves frames empty, ending in the same trace as
    // missing textures.
    if (assets != nullptr && !prefix.empty()) frames = assets->getTextures(prefix);
    if (frames.empty()) {
        Trace::warning("level view: no textures for the clip \"" + prefix + "\"");
        return nullptr;
    }
    return std::make_shared<platform::MovieClip>(std::move(frames), fps);
}

std::optional<platform::ParticleConfig> ViewContext::particleConfig(const std::string& config) const {
    const pugi::xml_document* document = assets != nullptr ? assets->getConfigXML(config) : nullptr;
    if (document == nullptr) {
        Trace::warning("level view: no particle configuration \"" + config + "\"");
        return std::nullopt;
    }
    std::string error;
    auto settings = platform::ParticleConfig::fromXml(*document, &error);
    if (!settings) Trace::warning("level view: particle configuration \"" + config + "\": " + error);
    return settings;
}

std::shared_ptr<platform::ParticleSystem> ViewContext::particleSystem(const std::string& config,
                                                                      const std::string& texture) const {
    auto settings = particleConfig(config);
    if (!settings) return nullptr;
    // A configuration was found, so assets cannot be null here.
    auto picture = assets->getTexture(texture);
    if (!picture) Trace::warning("level view: no particle texture \"" + texture + "\"");
    // Spreads [0, 1) over the 32-bit range: 0.5 gives 2147483648, while a draw of exactly 1 would
    // not fit. Without a random source the seed is 0.
    const auto seed = static_cast<std::uint32_t>(std::floor(random01() * 4294967296.0));
    return std::make_shared<platform::ParticleSystem>(*settings, std::move(picture), seed);
}

void ViewContext::playSound(const std::string& name) const {
    if (sound != nullptr) sound->playSound(name);
}

double ViewContext::random01() const { return random != nullptr ? random->random() : 0.0; }

int ViewContext::randomIndex(int count) const { return random != nullptr ? random->index(count) : 0; }

}  // namespace quorvale::view
