#pragma once

#include <memory>
#include <string>

#include "platform/display/TextField.hpp"
#include "toolkit/panels/KivPanel.hpp"

namespace quorvale {

class IKivPanelManager;

// A screen for trying the stack in the running game until the real screens exist: a panel-like
// background, a title and the close button, opening and closing with the default transitions. It
// closes with its button, an overlay touch and the back key (Escape on the desktop).
//
// It uses "panel_background" and "btn_next_normal" when the asset manager has them and draws its
// own stand-ins otherwise, so it needs no content.
class DemoPanel : public KivPanel {
public:
    static inline const std::string TITLE = "Quorvale";
    static constexpr std::uint32_t BACKGROUND_COLOR = 0x2E4A7A;
    static constexpr std::uint32_t FRAME_COLOR = 0xD9B45A;
    static constexpr std::uint32_t BUTTON_COLOR = 0x3FA34D;
    static constexpr double WIDTH = 640;
    static constexpr double HEIGHT = 400;

    explicit DemoPanel(std::string title = TITLE);

    // Consumes the back key and closes.
    bool backButtonPressed() override;

    const std::shared_ptr<platform::TextField>& title() const { return title_; }

protected:
    void constructCommon() override;
    void alignBeforeTransition() override;

private:
    std::string titleText_;
    std::shared_ptr<platform::TextField> title_;
};

// Pushes a new demo screen (modal, over the dimming overlay) onto the stack and returns it. The stack
// needs a root or a stage, and CommonConstants::STAGE_WIDTH/STAGE_HEIGHT set to the stage size.
std::shared_ptr<DemoPanel> pushDemoPanel(IKivPanelManager& panels, const std::string& title = DemoPanel::TITLE);

}  // namespace quorvale
