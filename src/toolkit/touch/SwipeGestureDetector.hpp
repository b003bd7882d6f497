#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "toolkit/touch/BaseGestureDetector.hpp"
#include "toolkit/touch/SchemeData.hpp"
#include "toolkit/touch/SwipeGestureEventData.hpp"

namespace quorvale {

namespace platform {
class Runtime;
}

// Swipes. From its first touch-down the detector evaluates the finger's movement on every display
// frame ("enterFrame" of the runtime) while a touch is down, and once more at lift with the touch's
// mean movement per evaluated frame:
//
//   the movement (dx, dy with y up) gives an angle, counter-clockwise from the right; the sector of
//   the scheme in force at that whole degree names the direction and the distance the movement must
//   cover: distance × dpiCoeff() × fpsCoef. A movement that covers it is sent as "swipe" and as the
//   direction's own event, with velocity (dx, dy, 0, length / dpiCoeff() / fpsCoef). A movement into
//   a degree no sector covers keeps the reference point, so it accumulates over the next frames.
//
// Each detector has its own sector table: applying a scheme on one leaves every other detector as it
// was. The scheme catalogue is the application's (SwipeSchemesStorage).
class SwipeGestureDetector : public BaseGestureDetector {
public:
    struct SectorInfo {
        std::string key;
        double distance = 0.0;
    };

    static inline const std::map<std::string, std::string> GESTURE_TYPE_BY_DIRECTION = {
        {"right", "gesturecontrollerevent.swipe_right"},
        {"left", "gesturecontrollerevent.swipe_left"},
        {"top", "gesturecontrollerevent.swipe_top"},
        {"bottom", "gesturecontrollerevent.swipe_bottom"},
        {"top_left", "gesturecontrollerevent.swipe_top_left"},
        {"top_right", "gesturecontrollerevent.swipe_top_right"},
        {"bottom_left", "gesturecontrollerevent.swipe_bottom_left"},
        {"bottom_right", "gesturecontrollerevent.swipe_bottom_right"},
    };
    static constexpr double RADIANS_TO_DEGREES = 57.29577951308232;

    SwipeGestureDetector();
    ~SwipeGestureDetector() override;

    // Applies a scheme of the owning controller's catalogue by id:
    //  1. dpiCoeff() becomes the device's density (ScreenDensity) divided by the catalogue's dpi;
    //  2. when the scheme exists and has sectors, this detector's table is rebuilt from them (every
    //     whole degree from..to of each entry, later entries overwriting earlier ones); otherwise the
    //     table stays as it was.
    // Without an owner or a catalogue with a usable density nothing changes at all.
    void applyScheme(const std::string& id);

    // Applies "default".
    void initDirections() override;

    void onBeganPhase(const Touches& touches) override;
    void onMovedPhase(const Touches& touches) override;
    void onEndedPhase(const Touches& touches) override;
    // The recognition step: every display frame, and once at lift.
    void tryRecognizeGesture() override;
    // Drops the movement lists, stops the per-frame recognition for good, then the base clean-up.
    void destroy() override;

    double dpiCoeff() const { return DPI_COEFF; }
    // The sector at a whole degree 0..360 of this detector's table, or nullptr.
    const SectorInfo* sectorAt(int degree) const;
    // The sectors this detector applied last.
    const std::vector<SchemeSector>& scheme() const { return scheme_; }
    const std::string& phase() const { return phase_; }

protected:
    // Sends the events of one recognised swipe: "swipe", then the direction's own type (none for a
    // key outside the eight directions).
    virtual void tryToSendNotification(const std::string& direction);

    SwipeGestureEventData data_;
    std::string phase_;
    std::vector<double> bufferXdiff_;
    std::vector<double> bufferYdiff_;

private:
    void startFrames();
    void stopFrames();

    static constexpr std::int16_t kNoSector = -1;
    std::array<std::int16_t, 361> sectorInfoByAngle_;
    std::vector<SectorInfo> sectors_;
    std::vector<SchemeSector> scheme_;
    double DPI_COEFF = 1.0;
    platform::Runtime* runtime_ = nullptr;
    bool destroyed_ = false;
};

}  // namespace quorvale
