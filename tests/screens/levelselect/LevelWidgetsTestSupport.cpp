/*
 * Puts the services and pictures that the level select widgets look up in place for the length of
 * one test. The constructor hands the fixture's own movie service and store gate to the shared
 * CommonManager registry and fills the asset table with plain coloured textures; the destructor
 * takes both services out again.
 */
#include "LevelWidgetsTestSupport.hpp"

namespace quorvale::testing {

LevelWidgetsFixture::LevelWidgetsFixture() {
    auto& registry = CommonManager::instance();
    registry.setFlumpAnimation(&flump);
    registry.setInAppManager(&gate);
    auto color = [&](const std::string& name, int w, int h, std::uint32_t argb) {
        assets.textures[name] = platform::Texture::fromColor(w, h, argb);
    };
    color("levelSelect_node_base", 40, 48, kNodeBase);
    color("levelSelect_node_base_press", 40, 48, 0xFF1E4B6A);
    color("levelSelect_node_swirl", 8, 8, 0xFF3E7B9A);
    color("levelSelect_node_scroll", 33, 10, 0xFFE8D8A8);
    color("levelSelect_node_chain", 6, 14, 0xFF909090);
    color("levelSelect_node_lock", 14, 16, kLock);
    color("levelSelect_node_star_active", 9, 9, kStarActive);
    color("levelSelect_node_star_disabled", 9, 9, kStarDisabled);
    color("levelSelect_node_star_red", 9, 9, kStarRed);
    for (char c = '0'; c <= '9'; ++c) color(std::string("FloodStd_") + c, 10, 14, kDigit);
    color("balance_Back_rageMeter", 90, 24, kBalanceBack);
    color("btn_add_normal", 20, 20, kAddButton);
}

// The registry is given the addresses of the fixture's own members, so both entries are cleared
// before those members go.
LevelWidgetsFixture::~LevelWidgetsFixture() {
    auto& registry = CommonManager::instance();
    registry.setInAppManager(nullptr);
    registry.setFlumpAnimation(nullptr);
}

std::shared_ptr<platform::DisplayObject> ScriptedGate::showStore(const InAppStorePanelData& data,
                                                                 const IAnalyticsObject& obj, bool) {
    // Asking here also raises the gate's asked count, and a refusal leaves opened untouched.
    if (!checkShowStore()) return nullptr;
    opened.push_back(data.enterStoreReason + ":" + obj.location);
    return std::make_shared<platform::Sprite>();
}

}  // namespace quorvale::testing
