#pragma once

#include <memory>

#include "play/flow/ScreenInputData.hpp"
#include "toolkit/panels/KivPanel.hpp"

namespace quorvale {

class IFloorsManager;

// The rage screen as the game flow drives it: once the level started by Play is ready to be shown,
// the flow asks it to close (it then closes as its Menu button does). The screen the factory makes
// is a KivPanel that also implements this; the flow finds it on the stack with
// getPopUpByClass<IRagePanel>().
class IRagePanel {
public:
    virtual ~IRagePanel() = default;
    virtual void hidePanel() = 0;
};

// The pause menu's kind, implemented by the KivPanel the factory makes, so that the flow can find it
// and remove it by kind (removePopUpByClass<IOptionsPanel>()) when it leaves a level.
class IOptionsPanel {
public:
    virtual ~IOptionsPanel() = default;
};

// Makes the screens the game flow opens. The screens live above the game flow, so the flow asks this
// factory (set up by the application) for new instances and pushes them itself (modal, not centred).
// Each answer is a new screen, not yet on the stack; what each sends and closes with is described in
// ScreenCloseData.hpp.
class IGameScreens {
public:
    virtual ~IGameScreens() = default;

    // The start cut-scenes (startCutscenes true) or the ending ones; they close with
    // CutscenesCloseData{showCredits = playFromButton}.
    virtual std::shared_ptr<KivPanel> makeCutscenesPanel(bool playFromButton, bool startCutscenes) = 0;
    // Closes with no data.
    virtual std::shared_ptr<KivPanel> makeCreditsPanel() = 0;
    // Closes with LevelSelectCloseData. rageWasWithoutPlayButton: the rage screen that closed just
    // before had no Play button.
    virtual std::shared_ptr<KivPanel> makeLevelSelectPanel(IFloorsManager& floors, bool rageWasWithoutPlayButton) = 0;
    // Sends "kivpanelevent.quit_game" when Play has started the level (the screen stays open), and
    // closes with RagePanelCloseData.
    // The screen implements IRagePanel.
    virtual std::shared_ptr<KivPanel> makeRagePanel(const RagePanelData& data) = 0;
    // Closes with ResultPanelCloseData.
    virtual std::shared_ptr<KivPanel> makeLevelCompletePanel(const LevelCompletePanelData& data) = 0;
    // May sell the revive; closes with ResultPanelCloseData.
    virtual std::shared_ptr<KivPanel> makeLevelFailPanel(const LevelFailPanelData& data) = 0;
    // Sends one of "kivpanelevent.options_panel_press_continue", "..._press_help" or
    // "..._press_level_select", then closes with no data.
    // The screen implements IOptionsPanel.
    virtual std::shared_ptr<KivPanel> makeOptionsPanel() = 0;
    // Closes with no data.
    virtual std::shared_ptr<KivPanel> makeHelpPanel() = 0;
    // When its close has finished it sends "kivpanelevent.quit_game" (confirmed) or
    // "kivpanelevent.continue_game", then closes with no data.
    virtual std::shared_ptr<KivPanel> makeAreYouSureQuitPanel() = 0;
    // Sends "storeitemrendererevent.press_purchase" (StoreItemPressData) from itself; closes with no
    // data.
    virtual std::shared_ptr<KivPanel> makeInGameStorePanel(const InGameStorePanelData& data) = 0;
    // A message to the player (a level that cannot be opened), closed by a tap; no data.
    virtual std::shared_ptr<KivPanel> makeMessagePanel(const std::string& text) = 0;
};

}  // namespace quorvale
