#pragma once

#include <vector>

#include "app/api/IDeviceUtils.hpp"

namespace quorvale::platform {
class Runtime;
}

namespace quorvale {

// Frame timing from a ring of the last bufferSize display-frame intervals.
//
// Every "enterFrame" of the runtime stores the whole milliseconds since the previous frame into the
// ring. fpsCoef() is the mean of the ring (every slot, unfilled ones as 0, rounded to whole
// milliseconds with halves up, computed once per frame) divided by targetTimeSpan, clamped to 1..2.
//
// One interval counts for at most twice the target (the longest frame the clamp can tell apart), so
// a single stall - a load hitch, the launch itself - cannot pin the coefficient at 2 for a whole
// ring. On "activate" (the return from a suspension) the ring starts over, empty, from that moment.
class DeviceUtils final : public IDeviceUtils {
public:
    // The runtime must outlive the object (or destroy() must be called first).
    explicit DeviceUtils(platform::Runtime& runtime, int targetTimeSpan = 16, int bufferSize = 20);
    ~DeviceUtils() override;
    DeviceUtils(const DeviceUtils&) = delete;
    DeviceUtils& operator=(const DeviceUtils&) = delete;

    double fpsCoef() override;
    int targetTimeSpan() const override { return targetTimeSpan_; }
    // Stops the sampling.
    void destroy();

private:
    void sample();
    void reset();

    platform::Runtime* runtime_;
    int bufferSize_;
    int targetTimeSpan_;
    std::vector<int> framesTime_;
    int framesIndexCounter_ = 0;
    long long lastTime_ = 0;
    int thisFrameFPS_ = 0;  // -1: not yet computed for this frame
};

}  // namespace quorvale
