#pragma once

#include <string>

#include "toolkit/transitions/KivPanelDefaultTransition.hpp"

namespace quorvale {

// The coin store's closing. Its preparation is the default opening's (close button hidden, background
// parked below the stage), so a screen makes it before the opening starts. start() drops the
// background below the stage (0.4 s, back ease-out) while the mascot ("monk") rises to one own height
// above the stage (0.4 s, default ease); the mascot's arrival finishes it.
class StorePanelTransitionOut : public KivPanelDefaultTransition {
public:
    static inline const std::string MONK = "monk";
    static constexpr double TIME = 0.4;

    StorePanelTransitionOut(KivPanel* panel, std::optional<PanelObjects> objects);
    void start(Callback callBack) override;
};

}  // namespace quorvale
