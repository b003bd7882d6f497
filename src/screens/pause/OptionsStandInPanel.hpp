#pragma once

#include <cstdint>
#include <string>

#include "play/flow/IGameScreens.hpp"
#include "screens/common/StandInPanel.hpp"

namespace quorvale {

// Stands in for the pause menu: Continue, Help and Level select. Named "PanelNames.options". Each
// button sends its event at once ("kivpanelevent.options_panel_press_continue", "..._press_help",
// "..._press_level_select") and then closes the menu, with no data; the back key and an overlay touch
// count as Continue. Only the first choice counts.
class OptionsStandInPanel : public StandInPanel, public IOptionsPanel {
public:
    static inline const std::string CONTINUE_LABEL = "Continue";
    static inline const std::string HELP_LABEL = "Help";
    static inline const std::string LEVEL_SELECT_LABEL = "Level select";
    static constexpr std::uint32_t COLOR = 0x2E5A6A;

    OptionsStandInPanel();

    bool backButtonPressed() override;
    void simulatePressClose() override;

protected:
    void buildContent() override;

private:
    void choose(const std::string& eventType);
};

}  // namespace quorvale
