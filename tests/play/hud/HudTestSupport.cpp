/*
 * Puts the fake movie service and the telemetry recorder into the shared registry and stocks the
 * asset store with plain coloured pictures for the HUD and hint tests. The picture sizes matter:
 * layout tests work out expected positions from them, as with the gem icon 24 wide, whose pivot is
 * 0.3 * 24.
 */
#include "HudTestSupport.hpp"

#include "toolkit/flump/FlumpTestSupport.hpp"

namespace hud_test {

std::shared_ptr<flump::Library> FakeFlump::library() {
    using namespace quorvale::flumptest;
    return makeLibrary({{"ring", 0xFFFFD27A}}, {movie("FUE_tap", {layer("ring", {key(0, 17, {{"ref", "ring"}})})})});
}

HudFixture::HudFixture() {
    CommonConstants::SCREEN_SCALE_FACTOR = 1;
    auto& registry = CommonManager::instance();
    registry.setFlumpAnimation(&flump);
    registry.setAnalyticsManager(&telemetry);
    add("btn_pause_ingame_normal", 40, 40, 0xFFE9C98F);
    add("top-ui-diamond", 24, 22, 0xFF3FD8B0);
    add("top-ui-time", 20, 24, 0xFFD9823B);
    add("top-ui-regular-sword", 60, 40, 0xFFE8F4FF);
    // Shares its prefix with the picture above; TopUITest expects the 60 x 40 one, fitted to 30 x
    // 20, so a wrong pick shows.
    add("top-ui-regular-sword_b", 10, 10, 0xFF000000);
    add("top-ui-sword", 96, 22, 0xFF261A4D);
    add("top-ui-sword-maskable-part", 96, 22, 0xFF7FE8FF);
    for (int d = 0; d <= 9; ++d) {
        add("DomCasualStd_ingameGem_" + std::to_string(d), 15, 21, 0xFF7FF5D0);
        add("DomCasualStd_ingameTime_" + std::to_string(d), 15, 21, 0xFFFFE7A8);
        add("weaponHitsNumberFont/000" + std::to_string(d), 11, 15, 0xFFFF9D4A);
    }
    add("DomCasualStd_ingameGem_slash", 15, 21, 0xFF7FF5D0);
    add("DomCasualStd_ingameTime_two_points", 9, 21, 0xFFFFE7A8);
    add("ui-gesture-finger-hint", 36, 47, 0xFFFFF4E6);
    add("ui-gesture-arrow-hint", 110, 34, 0xFFFFFFFF);
    add("ui-gesture-wall-jump-hint", 100, 90, 0xFF4A3A7A);
}

// The registry was given the addresses of this fixture's members, so they are taken out before the
// members are destroyed.
HudFixture::~HudFixture() {
    auto& registry = CommonManager::instance();
    registry.setFlumpAnimation(nullptr);
    registry.setAnalyticsManager(nullptr);
    CommonConstants::SCREEN_SCALE_FACTOR = savedScreenScale;
}

std::vector<std::string> HudFixture::namesOf(const std::vector<std::shared_ptr<platform::Image>>& images) const {
    std::vector<std::string> out;
    for (const auto& image : images) {
        for (const auto& [name, texture] : assets.textures) {
            // Matches by texture identity: an unknown texture adds no name, and one stored under
            // two names adds both.
            if (texture == image->texture()) out.push_back(name);
        }
    }
    return out;
}

}  // namespace hud_test
