#pragma once

#include <string>

#include "toolkit/transitions/KivPanelDefaultTransitionOut.hpp"

namespace quorvale {

// The quit confirmation's closing: the picture and both buttons disappear at once, then the panel
// drops below the stage in 0.5 s. (Its opening is the default one over the panel alone.)
class AreYouSureQuitTransitionOut : public KivPanelDefaultTransitionOut {
public:
    static inline const std::string BTN_NO = "btnNo";
    static inline const std::string BTN_YES = "btnYes";
    static inline const std::string IMG_CONTENT = "imgContent";

    using KivPanelDefaultTransitionOut::KivPanelDefaultTransitionOut;
    void start(Callback callBack) override;
};

}  // namespace quorvale
