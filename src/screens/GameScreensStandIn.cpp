/*
 * Builds the screen for each request of the game flow and hands it back as a shared pointer to
 * KivPanel, so the caller depends on no concrete screen class. The methods share no state and need
 * no order: two calls give two separate screens, and nothing here keeps a reference to them.
 * Arguments are passed straight on to the screen's constructor, except that the message text is
 * first cut into lines and the store also gets a video source.
 */
#include "screens/GameScreensStandIn.hpp"

#include "screens/cutscenes/CreditsStandInPanel.hpp"
#include "screens/cutscenes/TapToCloseStandInPanel.hpp"
#include "screens/cutscenes/CutscenesStandInPanel.hpp"
#include "screens/levelselect/LevelSelectStandInPanel.hpp"
#include "screens/pause/AreYouSureQuitStandInPanel.hpp"
#include "screens/pause/HelpStandInPanel.hpp"
#include "screens/pause/OptionsStandInPanel.hpp"
#include "screens/rage/RageStandInPanel.hpp"
#include "screens/results/LevelCompleteStandInPanel.hpp"
#include "screens/results/LevelFailStandInPanel.hpp"
#include "screens/store/InGameStorePanel.hpp"

namespace quorvale {

std::shared_ptr<KivPanel> GameScreensStandIn::makeCutscenesPanel(bool playFromButton, bool startCutscenes) {
    return std::make_shared<CutscenesStandInPanel>(playFromButton, startCutscenes);
}

std::shared_ptr<KivPanel> GameScreensStandIn::makeCreditsPanel() { return std::make_shared<CreditsStandInPanel>(); }

std::shared_ptr<KivPanel> GameScreensStandIn::makeMessagePanel(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    // The test is <= so that the piece after the last newline is kept even when it is empty: "a\n"
    // gives "a" and "", and an empty text gives one empty line. Without a further newline, end is
    // the text's size, so from becomes size + 1 and the loop stops.
    while (from <= text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return std::make_shared<TapToCloseStandInPanel>(MESSAGE_PANEL_NAME, "Sorry", lines, MESSAGE_COLOR, std::any{});
}

std::shared_ptr<KivPanel> GameScreensStandIn::makeLevelSelectPanel(IFloorsManager& floors,
                                                                    bool rageWasWithoutPlayButton) {
    return std::make_shared<LevelSelectStandInPanel>(floors, rageWasWithoutPlayButton);
}

std::shared_ptr<KivPanel> GameScreensStandIn::makeRagePanel(const RagePanelData& data) {
    return std::make_shared<RageStandInPanel>(data);
}

std::shared_ptr<KivPanel> GameScreensStandIn::makeLevelCompletePanel(const LevelCompletePanelData& data) {
    return std::make_shared<LevelCompleteStandInPanel>(data);
}

std::shared_ptr<KivPanel> GameScreensStandIn::makeLevelFailPanel(const LevelFailPanelData& data) {
    return std::make_shared<LevelFailStandInPanel>(data);
}

std::shared_ptr<KivPanel> GameScreensStandIn::makeOptionsPanel() { return std::make_shared<OptionsStandInPanel>(); }

std::shared_ptr<KivPanel> GameScreensStandIn::makeHelpPanel() { return std::make_shared<HelpStandInPanel>(); }

std::shared_ptr<KivPanel> GameScreensStandIn::makeAreYouSureQuitPanel() {
    return std::make_shared<AreYouSureQuitStandInPanel>();
}

// registryVideo() is asked at each call, so a store screen gets the answer valid when it is made.
std::shared_ptr<KivPanel> GameScreensStandIn::makeInGameStorePanel(const InGameStorePanelData& data) {
    return std::make_shared<InGameStorePanel>(data, InGameStorePanel::registryVideo());
}

}  // namespace quorvale
