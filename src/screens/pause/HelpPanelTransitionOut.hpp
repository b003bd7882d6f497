#pragma once

#include "toolkit/transitions/KivPanelDefaultTransitionOut.hpp"

namespace quorvale {

// The help screen's closing: the close button disappears at once, then the panel drops below the
// stage in 0.5 s.
class HelpPanelTransitionOut : public KivPanelDefaultTransitionOut {
public:
    using KivPanelDefaultTransitionOut::KivPanelDefaultTransitionOut;
    void start(Callback callBack) override;
};

}  // namespace quorvale
