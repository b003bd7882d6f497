#pragma once

#include <optional>

#include "toolkit/transitions/KivPanelDefaultTransitionOut.hpp"

namespace quorvale {

// The level-complete screen's closing: the next, replay and leaderboard buttons drop below the stage
// in 0.2 s, then the panel drops in 0.5 s (0.7 s in all).
class LevelCompleteTransitionOut : public KivPanelDefaultTransitionOut {
public:
    LevelCompleteTransitionOut(KivPanel* panel, std::optional<PanelObjects> objects);

    void start(Callback callBack) override;
};

}  // namespace quorvale
