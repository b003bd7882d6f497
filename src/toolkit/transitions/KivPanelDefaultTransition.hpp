#pragma once

#include <memory>
#include <optional>
#include <string>

#include "toolkit/transitions/PanelTransition.hpp"

namespace quorvale {

// The default opening. Prepared with a map of parts: the close button (if any) is hidden and the
// background container parked one own height below the stage, hidden. start() raises the background
// to the vertical centre in 0.2 s (back ease-out); with a close button a 0.5 s wait runs on the
// button meanwhile, after which it rises from below the stage into the bottom-right corner in 0.2 s
// (0.7 s in all). Without a map, start() completes at once.
class KivPanelDefaultTransition : public PanelTransition {
public:
    static constexpr double BACK_TIME = 0.2;
    static constexpr double CLOSE_BUTTON_DELAY = 0.5;
    static constexpr double CLOSE_BUTTON_TIME = 0.2;

    KivPanelDefaultTransition(KivPanel* panel, std::optional<PanelObjects> objects);

    void start(Callback callBack) override;
    // Stops the parts' tweens and drops the map, the completion and the screen.
    void destroy() override;

    int countTransitions() const { return countTransitions_; }
    const std::optional<PanelObjects>& objects() const { return objects_; }

protected:
    void prepare() override;
    virtual void init();
    virtual void showCloseButton();
    // For subclasses running parallel tweens: one fewer to wait for; at 0 (or below) it finishes.
    virtual void checkAndFinishTrasition();
    // Stops the parts' tweens, drops the map, then calls the completion once.
    virtual void onFinish();

    // Shows the background container and raises it to y, then (after the close button, if any) finishes.
    void openBackTo(double y);
    std::shared_ptr<platform::DisplayObject> part(const std::string& key) const;

    std::optional<PanelObjects> objects_;
    int countTransitions_ = 0;
};

}  // namespace quorvale
