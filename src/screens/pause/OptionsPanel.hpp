#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/TextField.hpp"
#include "play/flow/IGameScreens.hpp"
#include "screens/prompts/ModalPanel.hpp"

namespace quorvale {

class Button;

// The pause menu over a running level: a group of a base picture with four buttons in one column
// (resume, leave to the level select, sound on/off, help) that slides down from above the stage's
// right edge. It sends exactly one decision per opening, then closes with no data:
// "kivpanelevent.options_panel_press_continue" for resume, the back key or an overlay touch (once
// the menu has opened), "..._press_help" or "..._press_level_select" for those buttons (live from the
// moment the menu is built; a press while it slides in turns it round where it stands). The sound
// button shows and switches the mixer's state of effects and music, and remembers it in
// "soundTurnOn"; the menu stays open.
class OptionsPanel : public ModalPanel, public IOptionsPanel {
public:
    static inline const std::string BASE = "pause_base";
    static inline const std::string RESUME = "btn_pause_resume_normal";
    static inline const std::string LEVEL_SELECT = "btn_pause_replay_normal";
    static inline const std::string SOUND_ON = "btn_pause_volume_normal";
    static inline const std::string SOUND_OFF = "btn_pause_volumeOff_normal";
    static inline const std::string HELP = "btn_pause_question_normal";
    // The words under the buttons, top to bottom: what leaves the level and what each picture does.
    static inline const std::string WORDS[] = {"pause.resume", "pause.quit", "pause.sound", "pause.help"};
    // The column keeps off the scroll's rollers (fractions of the base's height) and its buttons
    // shrink to leave each its line of words.
    static constexpr double ROLLER = 0.05;
    static constexpr double BUTTON_SCALE = 0.78;
    static inline const std::string SOUND_OPEN = "optionsScrollOpen";
    static inline const std::string SOUND_CLOSE = "optionsScrollClose";
    static inline const std::string ENVIRONMENT_CHANGED = "EnvironmentChanged";

    OptionsPanel();

    // Whether effects and music play: neither is muted in the mixer (without a mixer, the stored
    // "soundTurnOn").
    static bool isSoundOn();

    const std::shared_ptr<platform::Sprite>& group() const { return optionsContainer_; }
    const std::shared_ptr<Button>& levelSelectButton() const { return btGoToLevelSelect_; }
    const std::shared_ptr<Button>& soundButton() const { return btSoundControl_; }
    const std::shared_ptr<Button>& helpButton() const { return btHelp_; }
    // The word under each button of the column, top to bottom.
    const std::vector<std::shared_ptr<platform::TextField>>& labels() const { return labels_; }
    // The texture the sound button is skinned with.
    const std::string& soundSkin() const { return soundSkin_; }

protected:
    void constructCommon() override;
    void alignBeforeTransition() override;
    void initTransitions() override;
    void onCloseScreen(platform::Event* event) override;
    void dispose() override;

private:
    void drawSoundControlButton();
    void onPressSound();
    void onPressHelpPanel();
    void onGoToLevelSelect();
    void decide(const std::string& eventType);
    std::shared_ptr<Button> addToColumn(const std::string& texture, void (OptionsPanel::*handler)());

    std::shared_ptr<platform::Sprite> optionsContainer_;
    std::shared_ptr<Button> btGoToLevelSelect_;
    std::shared_ptr<Button> btSoundControl_;
    std::shared_ptr<Button> btHelp_;
    std::vector<std::shared_ptr<platform::TextField>> labels_;
    std::string soundSkin_;
};

}  // namespace quorvale
