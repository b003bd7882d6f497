#pragma once

#include <cstdint>
#include <string>

#include "screens/common/StandInPanel.hpp"

namespace quorvale {

// Stands in for the quit confirmation: Quit and Continue. Named "PanelNames.areYouSure". When its
// close has finished it sends "kivpanelevent.quit_game" (Quit) or "kivpanelevent.continue_game"
// (Continue, the back key or an overlay touch), then "kivpanelevent.closed" with no data.
class AreYouSureQuitStandInPanel : public StandInPanel {
public:
    static inline const std::string QUIT_LABEL = "Quit";
    static inline const std::string CONTINUE_LABEL = "Continue";
    static constexpr std::uint32_t COLOR = 0x6A4A2E;

    // The question and the line under it; by default leaving a level.
    explicit AreYouSureQuitStandInPanel(std::string title = "Leave the level?",
                                        std::string message = "The level starts again next time");

    bool backButtonPressed() override;
    void simulatePressClose() override { answer(false); }
    bool confirmed() const { return confirmed_; }

protected:
    void buildContent() override;
    void onFinishClosed() override;

private:
    void answer(bool quit);

    std::string message_;
    bool confirmed_ = false;
};

}  // namespace quorvale
