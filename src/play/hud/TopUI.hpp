#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.hpp"

namespace quorvale {

namespace engine {
struct FueStepData;
}

class ButtonWithCallback;
class GemsUI;
class GestureHintUI;
class SwordUI;
class TimeUI;

// The heads-up display over a running level: the clock at the top left, the weapon under it, the gem
// counter at the top centre, the pause button at the top right, and the first-use gesture hints, which
// draw into the HUD itself. It shows only what the level controller gives it. Its one event is
// "topuievent.press_pause" (TopUIEvent::PRESS_PAUSE), sent when the pause button is triggered; only the
// pause button takes touches.
//
// Layout follows the stage size and the asset scale of CommonConstants at align(); every component is
// scaled by max(1, CommonConstants::SCREEN_SCALE_FACTOR).
class TopUI : public platform::Sprite {
public:
    static inline const std::string PAUSE_BUTTON = "btn_pause_ingame_normal";
    static inline const std::string REGULAR_SWORD_ICON = "top-ui-regular-sword";

    TopUI();
    ~TopUI() override;

    // Builds the gem counter, the clock, the weapon widget, the pause button and the gesture hint, in
    // that order, then aligns. A second call does nothing.
    void initialize();
    void align();

    // Gems still to collect; the first value fixes the counter's total.
    void updateGems(int num);
    // The clock shows the given seconds; a fraction is cut to a whole number.
    void updateTime(double seconds);
    // Shows or hides the clock (a level without countdown has none). The layout keeps its place.
    void showClock(bool visible);
    // A hits weapon (count 0: none); the type is not used: every hits weapon shows the same icon.
    void updateRegularSword(int num, const std::string& type);
    // A timed weapon's seconds left of its seconds in all.
    void updateTimedSword(double left, double from, const std::string& type);
    // The first-use hint for the engine's step.
    void showFUEStep(const engine::FueStepData& data);
    // The pause button shows exactly when state is false.
    void lock(bool state);
    bool locked() const { return locked_; }
    // Pauses or resumes the hint animation.
    void setPause(bool paused);

    const std::shared_ptr<GemsUI>& gems() const { return gems_; }
    const std::shared_ptr<TimeUI>& time() const { return time_; }
    const std::shared_ptr<SwordUI>& sword() const { return sword_; }
    const std::shared_ptr<ButtonWithCallback>& pauseButton() const { return pauseButton_; }
    GestureHintUI* hint() const { return hint_.get(); }

    // Destroys the hint, the gem counter, the clock, the weapon widget and the pause button and removes
    // them. Every later call does nothing.
    void destroy();

private:
    void onPausePressed();

    std::shared_ptr<GemsUI> gems_;
    std::shared_ptr<TimeUI> time_;
    std::shared_ptr<SwordUI> sword_;
    std::shared_ptr<ButtonWithCallback> pauseButton_;
    std::unique_ptr<GestureHintUI> hint_;
    bool initialized_ = false;
    bool destroyed_ = false;
    bool locked_ = false;
};

}  // namespace quorvale
