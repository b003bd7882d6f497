/*
 * Collects device facts from SDL and the stage constants, and holds them with the ids, the SDK
 * name and the app version as the telemetry client's environment. The public constructor delegates
 * to the protected one, so both apply the same version rule.
 */
#include "analytics/telemetry/DefaultEnvironment.hpp"

#include <SDL.h>

#include "app/core/CommonConstants.hpp"

namespace quorvale::telemetry {

DeviceFacts DeviceFacts::current() {
    DeviceFacts facts;
    facts.os = SDL_GetPlatform();
    facts.screenWidth = static_cast<int>(CommonConstants::STAGE_WIDTH);
    facts.screenHeight = static_cast<int>(CommonConstants::STAGE_HEIGHT);
    facts.language = "en";
    // SDL hands over an allocated list, most preferred first. The language is copied before the
    // list is freed, and "en" stays when there is no list or no language in it.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language != nullptr) facts.language = locales[0].language;
        SDL_free(locales);
    }
    SDL_version version;
    // The version of the linked SDL library, which can differ from that of the headers.
    SDL_GetVersion(&version);
    facts.playerType = "Desktop";
    facts.playerVersion =
        std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch);
    return facts;
}

DefaultEnvironment::DefaultEnvironment(std::string userId, std::string deviceId, std::optional<std::string> appVersion,
                                       DeviceFacts facts)
    : DefaultEnvironment("Generic" + SDK_SUFFIX, std::move(userId), std::move(deviceId), std::move(appVersion),
                         std::move(facts)) {}

// An empty appVersion counts as none: both give DEFAULT_APP_VERSION.
DefaultEnvironment::DefaultEnvironment(std::string sdk, std::string userId, std::string deviceId,
                                       std::optional<std::string> appVersion, DeviceFacts facts)
    : sdk_(std::move(sdk)),
      userId_(std::move(userId)),
      deviceId_(std::move(deviceId)),
      appVersion_(appVersion && !appVersion->empty() ? *appVersion : DEFAULT_APP_VERSION),
      facts_(std::move(facts)) {}

std::string DefaultEnvironment::screenResolution() const {
    return std::to_string(facts_.screenWidth) + "x" + std::to_string(facts_.screenHeight);
}

}  // namespace quorvale::telemetry
