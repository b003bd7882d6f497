#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "screens/common/StandInPanel.hpp"

namespace quorvale {

// A stand-in screen of text pages that closes on a tap anywhere (on it or on its overlay) and on the
// back key, with the data it was given. The cut-scenes and the credits are made of it.
class TapToCloseStandInPanel : public StandInPanel {
public:
    static inline const std::string HINT = "Tap to go on";

    TapToCloseStandInPanel(std::string panelName, std::string title, std::vector<std::string> lines,
                           std::uint32_t color, std::any closeData);

    bool backButtonPressed() override;
    void simulatePressClose() override { closeWith(closeData_); }

protected:
    void buildContent() override;
    void initialized() override;

private:
    std::vector<std::string> lines_;
    std::any closeData_;
};

}  // namespace quorvale
