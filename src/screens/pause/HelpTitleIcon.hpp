#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.hpp"

namespace quorvale::help {

// The help screen's title: the page's icon centred on the base picture "help_icon_base".
class TitleIcon : public platform::Sprite {
public:
    static inline const std::string BASE = "help_icon_base";
    static inline const std::vector<std::string> FRAMES = {"help_icon_movement", "help_icon_wallJump",
                                                           "help_icon_shadow", "help_icon_weapon", "help_icon_stop"};

    // Adds the base, once.
    void initialize();
    // Replaces the icon by the one of page i (the previous icon is disposed).
    void showFrame(int i);
    const std::string& shownIcon() const { return iconName_; }
    void dispose() override;

private:
    std::shared_ptr<platform::DisplayObject> titleBack_;
    std::shared_ptr<platform::DisplayObject> icon_;
    std::string iconName_;
};

}  // namespace quorvale::help
