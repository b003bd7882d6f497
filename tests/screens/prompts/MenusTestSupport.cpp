/*
 * Supplies the menu and prompt tests with recorded telemetry, a small help library, coloured
 * pictures and a browser opener that only takes notes. The fixture's constructor registers its
 * telemetry and movie service with CommonManager and installs the opener, and its destructor
 * undoes all three. In between, tests open screens and leave them through leaveBy(), then read
 * what was recorded.
 */
#include "MenusTestSupport.hpp"

#include "toolkit/flump/FlumpTestSupport.hpp"

namespace quorvale::testing {

// The two lists grow together, so the same index in both belongs to one page view.
void MenuTelemetry::trackPageView(const std::string& page, bool withGamePlay) {
    pageViews.push_back(page);
    pageViewsWithGamePlay.push_back(withGamePlay);
}

void MenuTelemetry::trackCustomEvent(const std::string& type, const nlohmann::json& payload, bool withGamePlay) {
    custom.push_back({type, payload, withGamePlay});
}

// Static because its result is passed to the base class constructor, before the HelpMovies object
// exists. The movies take their names from the panel's own list, so a page added there gets its
// movie here too.
std::shared_ptr<flump::Library> HelpMovies::library() {
    using namespace quorvale::flumptest;
    std::vector<nlohmann::json> movies;
    for (const std::string& name : HelpPanel::SCREENS_NAME) {
        movies.push_back(movie(name, {layer("dot", {key(0, 24, {{"ref", "dot"}})})}));
    }
    return makeLibrary({{"dot", 0xFF3FD8B0}}, movies);
}

MenusFixture::MenusFixture() {
    auto& registry = CommonManager::instance();
    registry.setAnalyticsManager(&telemetry);
    registry.setFlumpAnimation(&movies);
    // The opener captures the fixture and reads browserAnswers at each call, so a test may change
    // the answer at any time. The destructor has to replace it, as it would otherwise point to a
    // fixture that is gone.
    platform::UrlOpener::setLauncher([this](const std::string& url) {
        opened.push_back(url);
        return browserAnswers;
    });
    auto color = [&](const std::string& name, int w, int h, std::uint32_t argb) {
        assets.textures[name] = platform::Texture::fromColor(w, h, argb);
    };
    color("panel_background", 300, 200, kPanel);
    color("pause_base", 60, 200, kPauseBase);
    color("btn_pause_resume_normal", 40, 40, 0xFF20A040);
    color("btn_pause_replay_normal", 40, 40, 0xFFE06020);
    color("btn_pause_volume_normal", 40, 40, kSoundOn);
    color("btn_pause_volumeOff_normal", 40, 40, kSoundOff);
    color("btn_pause_question_normal", 40, 40, 0xFF4040C0);
    color("btn_close_normal", 30, 30, 0xFFD03030);
    color("btn_confirm_normal", 50, 30, 0xFF30C050);
    color("btn_cancel_normal", 50, 30, 0xFFC03050);
    color("btn_help_arrowL_normal", 24, 40, 0xFFFFD23C);
    color("btn_help_arrowR_normal", 24, 40, 0xFFFFD23D);
    color("help_icon_base", 80, 24, 0xFFD8342C);
    for (const char* icon :
         {"help_icon_movement", "help_icon_wallJump", "help_icon_shadow", "help_icon_weapon", "help_icon_stop"}) {
        color(icon, 16, 16, 0xFFFFFFFF);
    }
    color("vevad-crying", 120, 80, 0xFF1B1B2A);
    color("rateThisGame", 160, 90, kQuestion);
    color("shop_error", 160, 90, 0xFFA02020);
    color("btn_question_normal", 30, 30, 0xFF3F2F86);
    color("result_noConnection", 160, 90, 0xFF2020A0);
    color("result_gameOver", 160, 90, 0xFF202020);
    color("facebook_splashScreen", 200, 100, 0xFF2A1D5C);
    color("btn_facebook_normal", 80, 24, 0xFF3B5BB5);
    color("btn_facebook_press", 80, 24, 0xFF2C4590);
    color("facebook_coinValue", 60, 24, 0xFFFFFFFF);
    color("facebook_connectionSuccess", 160, 90, 0xFF3FBF5A);
    color("facebook_connectionFail", 160, 90, 0xFFD8342C);
    storage.saveValue(LocalStorageKey::BUILD_VERSION, "1.4.0");
}

MenusFixture::~MenusFixture() {
    // Runs one more turn while the telemetry and the movie service are still registered, ahead of
    // the clearing below.
    turn();
    platform::UrlOpener::setLauncher({});
    auto& registry = CommonManager::instance();
    registry.setFlumpAnimation(nullptr);
    registry.setAnalyticsManager(nullptr);
}

void MenusFixture::leaveBy(const std::string& how, const std::shared_ptr<Button>& button) {
    if (how == "back key") {
        EXPECT_TRUE(backKey()) << "the screen takes the back key";
    } else if (how == "overlay") {
        tap(2, 2);
    } else {
        // A missing button is reported under the name of the way out and ends this helper before
        // the dereference; the calling test carries on.
        ASSERT_NE(button, nullptr) << how;
        tapOn(*button);
    }
}

}  // namespace quorvale::testing
