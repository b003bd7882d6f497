#pragma once

namespace quorvale {

// Frame timing. fpsCoef() is the mean display-frame time over the recent frames divided by the
// target frame time, between 1 and 2: movement and swipe thresholds are scaled by it.
class IDeviceUtils {
public:
    virtual ~IDeviceUtils() = default;
    virtual double fpsCoef() = 0;
    virtual int targetTimeSpan() const = 0;
};

}  // namespace quorvale
