#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/transitions/KivPanelDefaultTransition.hpp"

namespace quorvale {

namespace platform {
class DelayedCall;
}

// The level-complete screen's opening. The panel rises in 0.4 s (back ease-out) to a little above
// the middle, which ends the transition; at 2.2 s the next, replay and leaderboard buttons (and the
// share toggle, when there is one) rise from below the stage into place in 0.2 s. Those later rises
// outlive the end of the transition and are cancelled by destroy().
class LevelCompleteTransitionIn : public KivPanelDefaultTransition {
public:
    static inline const std::string REPLAY_BUTTON = "LevelCompleteTransitionIn.replayButton";
    static inline const std::string FB_BUTTON = "LevelCompleteTransitionIn.fbButton";
    static inline const std::string ACHIEVEMENTS_BUTTON = "LevelCompleteTransitionIn.btAchievements";
    static constexpr double RISE_TIME = 0.4;
    static constexpr double CONTROLS_DELAY = 2.2;
    static constexpr double CONTROLS_TIME = 0.2;

    LevelCompleteTransitionIn(KivPanel* panel, std::optional<PanelObjects> objects);

    void start(Callback callBack) override;
    void destroy() override;

    // True while the controls have yet to come in.
    bool controlsPending() const { return static_cast<bool>(controlsCall_); }

protected:
    void init() override;
    void onFinish() override;

private:
    void showControls();

    PanelObjects parts_;
    std::shared_ptr<platform::DelayedCall> controlsCall_;
};

}  // namespace quorvale
