/*
 * Builds the game's panels and returns each as a shared KivPanel, so callers need not include the
 * concrete panel headers. Each call makes a new panel and keeps no reference to it here. The rage
 * and in-game store panels also receive something the caller does not pass: the factory's hooks
 * and the registry's video.
 */
#include "screens/GameScreens.hpp"

#include "screens/cutscenes/CreditsPanel.hpp"
#include "screens/cutscenes/CutscenesPanel.hpp"
#include "screens/levelselect/LevelSelectPanel.hpp"
#include "screens/pause/AreYouSureQuitPanel.hpp"
#include "screens/pause/HelpPanel.hpp"
#include "screens/pause/OptionsPanel.hpp"
#include "screens/prompts/MessagePanel.hpp"
#include "screens/rage/RagePanel.hpp"
#include "screens/results/LevelCompletePanel.hpp"
#include "screens/results/LevelFailPanel.hpp"
#include "screens/store/InGameStorePanel.hpp"

namespace quorvale {

std::shared_ptr<KivPanel> GameScreens::makeCutscenesPanel(bool playFromButton, bool startCutscenes) {
    // Both flags are plain booleans, so swapping them would still compile; keep the order the same
    // as in the panel's constructor.
    return std::make_shared<CutscenesPanel>(playFromButton, startCutscenes);
}

std::shared_ptr<KivPanel> GameScreens::makeCreditsPanel() { return std::make_shared<CreditsPanel>(); }

std::shared_ptr<KivPanel> GameScreens::makeMessagePanel(const std::string& text) {
    // Only the text is set; the other fields of the data keep their defaults.
    MessagePanelData data;
    data.text = text;
    return std::make_shared<MessagePanel>(std::move(data));
}

std::shared_ptr<KivPanel> GameScreens::makeLevelSelectPanel(IFloorsManager& floors, bool rageWasWithoutPlayButton) {
    // The floors manager is handed on by reference and not owned here, so it must outlive the
    // panel's use of it.
    return std::make_shared<LevelSelectPanel>(floors, rageWasWithoutPlayButton);
}

std::shared_ptr<KivPanel> GameScreens::makeRagePanel(const RagePanelData& data) {
    // The hooks come from this factory's member, so they need to be in place before the panel is
    // made.
    return std::make_shared<RagePanel>(data, rageHooks_);
}

std::shared_ptr<KivPanel> GameScreens::makeLevelCompletePanel(const LevelCompletePanelData& data) {
    return std::make_shared<LevelCompletePanel>(data);
}

std::shared_ptr<KivPanel> GameScreens::makeLevelFailPanel(const LevelFailPanelData& data) {
    return std::make_shared<LevelFailPanel>(data);
}

std::shared_ptr<KivPanel> GameScreens::makeOptionsPanel() { return std::make_shared<OptionsPanel>(); }

std::shared_ptr<KivPanel> GameScreens::makeHelpPanel() { return std::make_shared<HelpPanel>(); }

std::shared_ptr<KivPanel> GameScreens::makeAreYouSureQuitPanel() { return std::make_shared<AreYouSureQuitPanel>(); }

std::shared_ptr<KivPanel> GameScreens::makeInGameStorePanel(const InGameStorePanelData& data) {
    // The video is fetched at each creation, so the panel gets what the registry gives at that
    // moment, not when the factory was built.
    return std::make_shared<InGameStorePanel>(data, InGameStorePanel::registryVideo());
}

}  // namespace quorvale
