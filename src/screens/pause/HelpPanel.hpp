#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/TextField.hpp"
#include "screens/prompts/ModalPanel.hpp"

namespace quorvale {

class Button;

namespace flump {
class Movie;
}

namespace help {
class TitleIcon;
}

// How to play: five looping pages of the animation library "help_flump", browsed with two arrows that
// wrap round (after the last page the first). It loads the library's zip when it is not held, opens
// once the first page has been answered, and shows one page movie at a time: the page it leaves is
// disposed, every page shown is a fresh movie that starts from its first frame, and the arrows do
// nothing while a page is awaited (or when the library failed, with no page shown). Close, the back
// key and an overlay touch close it with no data; it frees the library with itself.
class HelpPanel : public ModalPanel {
public:
    static inline const std::string LIB_NAME = "help_flump";
    static inline const std::string LIB_FILE = "assets/{0}x/panels/help/help_flump.zip";
    static inline const std::vector<std::string> SCREENS_NAME = {"help_01_movement", "help_02_walljump",
                                                                 "help_03_shadows", "help_04_sword", "help_05_stop"};
    static inline const std::string CLOSE_TEXTURE = "btn_close_normal";
    static inline const std::string ARROW_LEFT = "btn_help_arrowL_normal";
    static inline const std::string ARROW_RIGHT = "btn_help_arrowR_normal";
    static inline const std::string SOUND_OPEN = "messageWindowOpen";
    static inline const std::string SOUND_CLOSE = "messageWindowClose";
    static inline const std::string PAGE_VIEW = "Help";
    // The line under each page, saying what its figure teaches (words of the localisation file).
    static inline const std::vector<std::string> CAPTION_KEYS = {"helpMovement", "helpWallJump", "helpShadows",
                                                                 "helpSword", "helpStop"};
    static inline const std::string CAPTION_FONT = "dom-casual-std_0";
    static constexpr std::uint32_t CAPTION_COLOR = 0x5A2D0C;

    HelpPanel();

    int index() const { return index_; }
    bool isScrollLocked() const { return lockScroll_; }
    const std::shared_ptr<flump::Movie>& page() const { return screen_; }
    const std::shared_ptr<Button>& leftArrow() const { return buttonLeft_; }
    const std::shared_ptr<Button>& rightArrow() const { return buttonRight_; }
    const std::shared_ptr<help::TitleIcon>& title() const { return titleBack_; }
    const std::shared_ptr<platform::TextField>& caption() const { return caption_; }

protected:
    void pushdAssetsToLoadQueue() override;
    void construct() override;
    void constructCommon() override;
    void alignBeforeTransition() override;
    void initTransitions() override;
    void initialized() override;
    void onCloseScreen(platform::Event* event) override;
    void dispose() override;

private:
    void lockScroll();
    void createItem(int i);
    void onGetAnimation(const std::string& movieName, std::shared_ptr<flump::Movie> movie);
    void killScreen();
    void alignArrows();
    void showCaption(int i);
    double titleHeight() const;
    void onClickRight();
    void onClickLeft();
    void turn(int by);

    int index_ = 0;
    std::shared_ptr<Button> buttonLeft_;
    std::shared_ptr<Button> buttonRight_;
    std::shared_ptr<flump::Movie> screen_;
    // The first page's movie, answered while the screen opens and shown once it has.
    std::shared_ptr<flump::Movie> firstPage_;
    bool firstAnswered_ = false;
    std::shared_ptr<help::TitleIcon> titleBack_;
    std::shared_ptr<platform::TextField> caption_;
    double scale_ = 1.0;
    bool lockScroll_ = false;
};

}  // namespace quorvale
