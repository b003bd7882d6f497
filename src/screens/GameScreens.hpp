#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "play/flow/IGameScreens.hpp"
#include "screens/rage/RageScreenHooks.hpp"

namespace quorvale {

// The screens the game flow opens, each from its own folder of src/screens. Every answer is a new
// screen; the rage screens get the hooks given here.
class GameScreens : public IGameScreens {
public:
    explicit GameScreens(RageScreenHooks rageHooks = {}) : rageHooks_(std::move(rageHooks)) {}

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

private:
    RageScreenHooks rageHooks_;
};

}  // namespace quorvale
