#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/api/IAnalyticsCollector.hpp"
#include "app/api/IAnalyticsManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/core/CommonManager.hpp"
#include "screens/common/NamedImage.hpp"
#include "toolkit/buttons/Button.hpp"

namespace quorvale {

// Small pieces the menu and prompt screens share.
namespace panel_parts {

// A button skinned with the registry's texture of that name (and a pressed skin when given); nullptr
// without the texture.
inline std::shared_ptr<Button> namedButton(const std::string& up, const std::string& down = {}) {
    auto skin = namedImage(up);
    if (!skin) return nullptr;
    auto button = std::make_shared<Button>();
    button->setDefaultSkin(skin);
    if (auto pressed = namedImage(down)) button->setDownSkin(pressed);
    return button;
}

// A page view through the telemetry builder, with the game-play id when asked for.
inline void trackPageView(const std::string& page, bool addGamePlayId = false) {
    if (IAnalyticsManager* analytics = CommonManager::instance().analyticsManager()) {
        analytics->platform().trackPageView(page, addGamePlayId);
    }
}

inline void trackCustomEvent(const std::string& type, const nlohmann::json& payload, bool addGamePlayId) {
    if (IAnalyticsManager* analytics = CommonManager::instance().analyticsManager()) {
        analytics->platform().trackCustomEvent(type, payload, addGamePlayId);
    }
}

// The level result summary of the facade's collector, or nullptr without either.
inline ILevelCompleteSummary* levelSummary() {
    IAnalyticsManager* analytics = CommonManager::instance().analyticsManager();
    IAnalyticsCollector* collector = analytics != nullptr ? analytics->collector() : nullptr;
    return collector != nullptr ? &collector->levelCompleteSummury() : nullptr;
}

inline void tagScreen(const std::string& screen) {
    if (IAnalyticsManager* analytics = CommonManager::instance().analyticsManager()) analytics->onTagScreen(screen);
}

// Takes the object off the screen and disposes it, with the owner's listeners on it; empties the holder.
template <class T>
void release(std::shared_ptr<T>& object, const void* owner = nullptr) {
    if (!object) return;
    if (owner != nullptr) object->removeAllListeners(owner);
    object->removeFromParent(true);
    object.reset();
}

inline void playSound(const std::string& name) {
    if (ISoundManager* sounds = CommonManager::instance().soundManager()) sounds->playSound(name);
}

}  // namespace panel_parts

}  // namespace quorvale
