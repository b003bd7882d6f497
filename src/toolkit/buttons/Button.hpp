#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.hpp"
#include "toolkit/touch/GestureController.hpp"
#include "toolkit/touch/TapGestureEventData.hpp"

namespace quorvale {

// The touch button: an up skin (the normal look), an optional down skin (the pressed look, kept
// below and hidden while not pressed) and its own tap recognition. It sends "triggered" (no data,
// no bubbling) once for every completed tap. Taps come from the button's own GestureController with
// one TapGestureDetector, initialised on the button.
//
// Looks, while enabled: touch-down and sliding back onto the button press it; sliding off releases
// it; a completed tap releases it and then sends "triggered". A finger lifted farther than the slope
// from where it went down sends nothing, and the button returns to its resting look.
// Without a down skin the up skin shrinks by SCALE_OVER in SPEED_OVER seconds while pressed.
//
// The tap slope is 0.6 × the smaller side of the button when the up skin is set, cut to a whole
// number; that size also fixes the rectangle inside which the finger counts as on the button.
class Button : public platform::Sprite {
public:
    static inline const std::string TRIGGERED = "triggered";
    static constexpr double SCALE_OVER = 0.1;
    static constexpr double SPEED_OVER = 0.1;

    Button() = default;
    ~Button() override;

    // Set once: a second up skin, or none, is ignored (and so is any after destroy()). upSkin is the
    // same property.
    const std::shared_ptr<platform::DisplayObject>& defaultSkin() const { return upSkin_; }
    void setDefaultSkin(std::shared_ptr<platform::DisplayObject> skin);
    const std::shared_ptr<platform::DisplayObject>& upSkin() const { return upSkin_; }
    void setUpSkin(std::shared_ptr<platform::DisplayObject> skin) { setDefaultSkin(std::move(skin)); }
    // A new down skin replaces the previous one; none is ignored.
    const std::shared_ptr<platform::DisplayObject>& downSkin() const { return downSkin_; }
    void setDownSkin(std::shared_ptr<platform::DisplayObject> skin);

    // Disabled buttons change no look and send nothing. There is no getter.
    void setEnabled(bool enabled);

    // Whether the pressed look shows.
    bool isPressedLook() const { return stateOver_; }
    // The gesture controller (nullptr before the up skin is set, and after destroy()).
    GestureController* gesture() const { return gesture_.get(); }

    // Removes the handlers, destroys the gesture controller, takes both skins off the button and forgets them
    // (a skin its creator still holds stays usable).
    virtual void destroy();
    void dispose() override;

protected:
    // Applies the stored enabled flag; the argument is not consulted.
    virtual void applyEnabled(bool val);
    virtual void onTap(const TapGestureEventData& data);
    virtual void onScrollOut(const TapGestureEventData& data);
    virtual void onScrollIn(const TapGestureEventData& data);
    // Shows the pressed look (true) or the normal look (false).
    void changeState(bool over);
    // The look a lift without a tap returns to.
    virtual bool restingState() const { return false; }
    void sendTriggered();

    std::shared_ptr<platform::DisplayObject> upSkin_;
    std::shared_ptr<platform::DisplayObject> downSkin_;
    std::unique_ptr<GestureController> gesture_;
    bool enabled_ = true;
    bool stateOver_ = false;

private:
    void onOwnTouch(platform::Event& event);
    bool handlersOn_ = false;
    bool destroyed_ = false;
};

}  // namespace quorvale
