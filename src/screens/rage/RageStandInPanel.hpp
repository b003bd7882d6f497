#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Runtime.hpp"
#include "play/flow/IGameScreens.hpp"
#include "play/flow/ScreenInputData.hpp"
#include "screens/common/StandInPanel.hpp"

namespace quorvale {

// Stands in for the rage screen until the rage meter exists: the number and stars of the level Play
// starts, the coins, and the Play (or, after a failed level, Replay) and Menu buttons. Named
// "PanelNames.rage".
// - Play hides both buttons, shows that the level loads and sends "kivpanelevent.quit_game"; the
//   screen stays open until the game flow calls hidePanel().
// - Menu, the back key and an overlay touch close it before Play; after Play only hidePanel() does
//   (the back key is still consumed).
// - Without the Play button there is no Menu either, and the screen closes itself AUTO_CLOSE_MS after
//   it has opened.
// It closes with RagePanelCloseData{withoutPlayButton = not showPlayButton}.
class RageStandInPanel : public StandInPanel, public IRagePanel {
public:
    static constexpr std::uint64_t AUTO_CLOSE_MS = 2000;
    static inline const std::string PLAY_LABEL = "Play";
    static inline const std::string REPLAY_LABEL = "Replay";
    static inline const std::string MENU_LABEL = "Menu";
    static inline const std::string LOADING_TEXT = "Loading...";
    static constexpr std::uint32_t COLOR = 0x7A2E2E;

    explicit RageStandInPanel(const RagePanelData& data);
    ~RageStandInPanel() override;

    void hidePanel() override;
    bool backButtonPressed() override;
    void simulatePressClose() override;
    void dispose() override;

    const RagePanelData& data() const { return data_; }
    bool playPressed() const { return playPressed_; }

protected:
    void buildContent() override;
    void initialized() override;

private:
    void onPlay();
    void close();

    RagePanelData data_;
    bool playPressed_ = false;
    std::shared_ptr<Button> play_;
    std::shared_ptr<Button> menu_;
    std::shared_ptr<platform::TextField> status_;
    platform::Runtime::TimerId autoClose_ = 0;
};

}  // namespace quorvale
