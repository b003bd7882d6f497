// The menu and prompt screens on the screens fixture: made-up pictures of known sizes and colours
// under the names the screens ask for, a telemetry recorder, a help-page movie service that counts the
// movies still alive, and a browser opener whose answer the test sets.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../ScreensTestSupport.hpp"
#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/main/RecordingAnalytics.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "platform/UrlOpener.hpp"
#include "platform/display/Texture.hpp"
#include "screens/pause/HelpPanel.hpp"
#include "screens/prompts/PanelParts.hpp"
#include "support/ScriptedFlump.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale::testing {

inline constexpr std::uint32_t kPauseBase = 0xFF3F2F86;
inline constexpr std::uint32_t kSoundOn = 0xFF30C060;
inline constexpr std::uint32_t kSoundOff = 0xFF808080;
inline constexpr std::uint32_t kPanel = 0xFF804020;
inline constexpr std::uint32_t kQuestion = 0xFFE0C040;

// Page views (the names) and the other custom events, in order.
class MenuTelemetry : public RecordingAnalytics {
public:
    struct Custom {
        std::string type;
        nlohmann::json payload;
        bool withGamePlay;
    };
    std::vector<std::string> pageViews;
    std::vector<bool> pageViewsWithGamePlay;
    std::vector<Custom> custom;
    void trackPageView(const std::string& page, bool withGamePlay) override;
    using RecordingAnalytics::trackCustomEvent;
    void trackCustomEvent(const std::string& type, const nlohmann::json& payload, bool withGamePlay) override;
};

// The help library's five pages, answered at once, later (answer()) or as missing. Every movie handed
// out is remembered, so a test can count those still alive (held by someone and not disposed).
class HelpMovies : public testing::ScriptedFlump {
public:
    HelpMovies() : ScriptedFlump(library()) {}

private:
    static std::shared_ptr<flump::Library> library();
};

struct MenusFixture : ScreensFixture {
    MenuTelemetry telemetry;
    HelpMovies movies;
    // The addresses handed to the browser, and whether it is reached.
    std::vector<std::string> opened;
    bool browserAnswers = true;

    MenusFixture();
    ~MenusFixture();

    // The player's ways out of a screen: "back key" (which it must take), "overlay" (a tap in the
    // corner, beside the panel) or a tap on the given button.
    void leaveBy(const std::string& how, const std::shared_ptr<Button>& button = nullptr);
};

}  // namespace quorvale::testing
