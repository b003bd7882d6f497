#pragma once

#include <memory>
#include <optional>
#include <string>

#include "toolkit/transitions/PanelTransition.hpp"

namespace quorvale {

// The default closing: the close button (if any) drops one own height below the stage in 0.2 s, then
// it is hidden and the background container drops below the stage in 0.5 s (both back ease-out):
// 0.7 s with a close button, 0.5 s without. Without a map, start() completes at once.
//
// The completion usually ends the screen, and with it this transition: the screen's disposal waits
// for the end of the loop turn, so onFinish() runs to its end on a live object.
class KivPanelDefaultTransitionOut : public PanelTransition {
public:
    static constexpr double CLOSE_BUTTON_TIME = 0.2;
    static constexpr double BACK_TIME = 0.5;

    KivPanelDefaultTransitionOut(KivPanel* panel, std::optional<PanelObjects> objects);

    void start(Callback callBack) override;
    void destroy() override;

    const std::optional<PanelObjects>& objects() const { return objects_; }

protected:
    void prepare() override;
    // Does nothing here.
    virtual void init();
    virtual void closeButtonHided();
    // Does nothing here.
    virtual void showCloseButton();
    // Calls the completion once, then stops the tweens of the parts still in the map and drops it.
    virtual void onFinish();

    std::shared_ptr<platform::DisplayObject> part(const std::string& key) const;

    std::optional<PanelObjects> objects_;
};

}  // namespace quorvale
