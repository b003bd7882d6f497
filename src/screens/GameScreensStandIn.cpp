#include "screens/GameScreensStandIn.hpp"

#include "screens/cutscenes/CreditsStandInPanel.hpp"
#include "screens/cutscenes/CutscenesStandInPanel.hpp"
#include "screens/levelselect/LevelSelectStandInPanel.hpp"
#include "screens/pause/AreYouSureQuitPanel.hpp"
#include "screens/pause/HelpPanel.hpp"
#include "screens/pause/OptionsPanel.hpp"
#include "screens/prompts/MessagePanel.hpp"
#include "screens/rage/RageStandInPanel.hpp"
#include "screens/results/LevelCompleteStandInPanel.hpp"
#include "screens/results/LevelFailStandInPanel.hpp"
#include "screens/store/InGameStoreStandInPanel.hpp"

namespace quorvale {

std::shared_ptr<KivPanel> GameScreensStandIn::makeCutscenesPanel(bool playFromButton, bool startCutscenes) {
    return std::make_shared<CutscenesStandInPanel>(playFromButton, startCutscenes);
}

std::shared_ptr<KivPanel> GameScreensStandIn::makeCreditsPanel() { return std::make_shared<CreditsStandInPanel>(); }

std::shared_ptr<KivPanel> GameScreensStandIn::makeMessagePanel(const std::string& text) {
    MessagePanelData data;
    data.text = text;
    return std::make_shared<MessagePanel>(std::move(data));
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

std::shared_ptr<KivPanel> GameScreensStandIn::makeOptionsPanel() { return std::make_shared<OptionsPanel>(); }

std::shared_ptr<KivPanel> GameScreensStandIn::makeHelpPanel() { return std::make_shared<HelpPanel>(); }

std::shared_ptr<KivPanel> GameScreensStandIn::makeAreYouSureQuitPanel() {
    return std::make_shared<AreYouSureQuitPanel>();
}

std::shared_ptr<KivPanel> GameScreensStandIn::makeInGameStorePanel(const InGameStorePanelData& data) {
    return std::make_shared<InGameStoreStandInPanel>(data);
}

}  // namespace quorvale
