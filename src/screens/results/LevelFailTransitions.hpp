#pragma once

#include <memory>
#include <vector>

#include "toolkit/transitions/PanelTransition.hpp"

namespace quorvale {

namespace platform {
class DelayedCall;
}

// What the level-failed screen's two transitions share: the parts by LevelFailConstants key, and
// delayed steps that destroy() cancels.
class LevelFailTransition : public PanelTransition {
public:
    LevelFailTransition(KivPanel* panel, PanelObjects objects);
    void destroy() override;

protected:
    std::shared_ptr<platform::DisplayObject> part(const std::string& key) const;
    // Runs the step after that many seconds, unless the transition is destroyed first.
    void after(double seconds, void (LevelFailTransition::*step)());
    void stopParts();

    PanelObjects objects_;
    std::vector<std::shared_ptr<platform::DelayedCall>> steps_;
};

// The opening: the panel rises to the middle in 0.4 s; at 0.2 s the coin balance comes in at the top,
// growing clear and settling to its size; at 0.3 s the picture fades in; at 1.0 s the next button and
// the revive button rise into place, which ends the opening at 1.2 s.
class LevelFailTransitionIn : public LevelFailTransition {
public:
    static constexpr double BACK_TIME = 0.4;
    static constexpr double BALANCE_AT = 0.2;
    static constexpr double PICTURE_AT = 0.3;
    static constexpr double BUTTONS_AT = 1.0;
    static constexpr double BUTTONS_TIME = 0.2;

    using LevelFailTransition::LevelFailTransition;
    void start(Callback callBack) override;

protected:
    void prepare() override;

private:
    void showBalance();
    void showPicture();
    void showButtons();
    void end();

    double balanceScale_ = 1.0;
    double reviveY_ = 0.0;
};

// The closing: the next and revive buttons drop below the stage in 0.2 s; then the balance and the
// picture hide and the panel drops in 0.5 s.
class LevelFailTransitionOut : public LevelFailTransition {
public:
    static constexpr double BUTTONS_TIME = 0.2;
    static constexpr double BACK_TIME = 0.5;

    using LevelFailTransition::LevelFailTransition;
    void start(Callback callBack) override;

private:
    void buttonsDropped();
    void end();
};

}  // namespace quorvale
