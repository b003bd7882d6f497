#pragma once

#include <memory>
#include <string>

#include "platform/display/Point.hpp"
#include "play/hints/GestureHintAnimation.hpp"

namespace quorvale {

namespace platform {
class Image;
class Tween;
}  // namespace platform

// A swipe hint: an arrow (in its own container, its centre at the hint's origin) and above it a finger
// anchored at 30% of its width on its top edge, which strokes along the arrow again and again. align()
// measures hw and hh (half the arrow's unrotated width and height, cut to whole numbers) and anchors
// both; a subclass then turns the arrow, puts the finger at its start and prepares the stroke with
// prepareStroke(). The stroke runs on the runtime's animation clock from start() until destroy().
class GestureHintDirectionalAnimation : public GestureHintAnimation {
public:
    static inline const std::string FINGER = "ui-gesture-finger-hint";
    static inline const std::string ARROW = "ui-gesture-arrow-hint";

    GestureHintDirectionalAnimation() = default;
    ~GestureHintDirectionalAnimation() override;

    void create() override;
    void align() override;
    void start() override;
    void setPause(bool paused) override;
    void destroy() override;

    const std::shared_ptr<platform::Sprite>& arrowContainer() const { return arrowContainer_; }
    const std::shared_ptr<platform::Image>& arrow() const { return arrow_; }
    const std::shared_ptr<platform::Image>& finger() const { return finger_; }
    // The running stroke, or nullptr.
    const std::shared_ptr<platform::Tween>& tween() const { return tween_; }
    int hw() const { return hw_; }
    int hh() const { return hh_; }

protected:
    // The picture in the arrow container (the arrow; the wall-jump hint has its own).
    virtual std::string arrowTexture() const { return ARROW; }
    // The finger's stroke to (x, y): cubic ease-out over strokeSeconds, repeated endlessly from the
    // start position with pauseSeconds between strokes; replaces any other tween of the finger.
    void prepareStroke(double x, double y, double strokeSeconds, double pauseSeconds);
    // The usual subclass alignment: the arrow turned by degrees with its centre moved down by arrowY,
    // the finger at start, and its stroke to end prepared.
    void layout(double degrees, double arrowY, platform::Point start, platform::Point end, double strokeSeconds,
                double pauseSeconds);
    // Stops and forgets the current tween of the finger.
    void stopTween();
    void setTween(std::shared_ptr<platform::Tween> tween) { tween_ = std::move(tween); }

    std::shared_ptr<platform::Sprite> arrowContainer_;
    std::shared_ptr<platform::Image> arrow_;
    std::shared_ptr<platform::Image> finger_;
    std::shared_ptr<platform::Tween> tween_;
    int hw_ = 0;
    int hh_ = 0;
    bool started_ = false;
    bool paused_ = false;
};

}  // namespace quorvale
