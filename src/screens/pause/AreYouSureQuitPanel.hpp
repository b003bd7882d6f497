#pragma once

#include <memory>
#include <string>

#include "platform/display/TextField.hpp"
#include "screens/prompts/ModalPanel.hpp"

namespace quorvale {

class Button;

// Asks whether to leave the level (or, with the game's picture, the game): a crying ninja with No and Yes, which appear
// once the panel has risen. When its close has finished it sends "kivpanelevent.quit_game" (Yes) or
// "kivpanelevent.continue_game" (No, the back key or an overlay touch), then closes with no data.
class AreYouSureQuitPanel : public ModalPanel {
public:
    // Word keys of what Yes costs, under the question the picture asks; the game's picture with
    // its own.
    static inline const std::string WARNING_WORD = "quit.warning";
    static inline const std::string GAME_WARNING_WORD = "quitGame.warning";
    static inline const std::string PICTURE = "vevad-crying";
    // The same question about leaving the game, asked by the back key on the level select.
    static inline const std::string LEAVE_GAME_PICTURE = "vevad-crying-game";
    static inline const std::string NO_TEXTURE = "btn_cancel_normal";
    static inline const std::string YES_TEXTURE = "btn_confirm_normal";
    static inline const std::string SOUND_OPEN = "messageWindowOpen";
    static inline const std::string SOUND_CLOSE = "messageWindowClose";
    static inline const std::string PAGE_VIEW = "Restart";

    explicit AreYouSureQuitPanel(std::string picture = PICTURE);

    const std::shared_ptr<Button>& yesButton() const { return yes_; }
    const std::shared_ptr<Button>& noButton() const { return no_; }
    const std::shared_ptr<platform::DisplayObject>& picture() const { return image_; }
    const std::shared_ptr<platform::TextField>& warning() const { return warning_; }

protected:
    void constructCommon() override;
    void alignBeforeTransition() override;
    void alignAfterTransition() override;
    void initTransitions() override;
    void initialized() override;
    void onCloseScreen(platform::Event* event) override;
    void onFinishClosed() override;
    void dispose() override;

private:
    std::string pictureName_;
    void align();
    void alignWords(double s);
    void onYes();

    std::shared_ptr<Button> yes_;
    std::shared_ptr<Button> no_;
    std::shared_ptr<platform::DisplayObject> image_;
    std::shared_ptr<platform::TextField> warning_;
    bool isYes_ = false;
};

}  // namespace quorvale
