#pragma once

#include <cstdint>
#include <string>

#include "play/flow/IGameScreens.hpp"

namespace quorvale {

// The screens the game flow opens, each from its own folder of src/screens. Every answer is a new
// screen.
class GameScreens : public IGameScreens {
public:
    std::shared_ptr<KivPanel> makeCutscenesPanel(bool playFromButton, bool startCutscenes) override;
    std::shared_ptr<KivPanel> makeCreditsPanel() override;
    std::shared_ptr<KivPanel> makeLevelSelectPanel(IFloorsManager& floors, bool rageWasWithoutPlayButton) override;
    std::shared_ptr<KivPanel> makeRagePanel(const RagePanelData& data) override;
    std::shared_ptr<KivPanel> makeLevelCompletePanel(const LevelCompletePanelData& data) override;
    std::shared_ptr<KivPanel> makeLevelFailPanel(const LevelFailPanelData& data) override;
    std::shared_ptr<KivPanel> makeOptionsPanel() override;
    std::shared_ptr<KivPanel> makeHelpPanel() override;
    std::shared_ptr<KivPanel> makeAreYouSureQuitPanel() override;
    std::shared_ptr<KivPanel> makeInGameStorePanel(const InGameStorePanelData& data) override;
    std::shared_ptr<KivPanel> makeMessagePanel(const std::string& text) override;
};

}  // namespace quorvale
