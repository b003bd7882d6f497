/*
 * Measures how far the game runs behind its target frame time. Each frame event writes one
 * interval into the ring and marks the cached mean as stale; fpsCoef() recomputes it on the first
 * request after that. Activation empties the ring, so time spent suspended is not counted.
 */
#include "app/core/DeviceUtils.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Runtime.hpp"

namespace quorvale {

// Both sizes are raised to at least 1, since they are used as divisors, and the ring takes its
// length from the already corrected bufferSize_.
DeviceUtils::DeviceUtils(platform::Runtime& runtime, int targetTimeSpan, int bufferSize)
    : runtime_(&runtime),
      bufferSize_(std::max(1, bufferSize)),
      targetTimeSpan_(std::max(1, targetTimeSpan)),
      framesTime_(static_cast<std::size_t>(bufferSize_), 0) {
    runtime_->addEventListener(platform::Runtime::ENTER_FRAME, this, [this](platform::Event&) { sample(); });
    runtime_->addEventListener(platform::Runtime::ACTIVATE, this, [this](platform::Event&) { reset(); });
}

DeviceUtils::~DeviceUtils() { destroy(); }

void DeviceUtils::destroy() {
    if (runtime_ == nullptr) return;
    // A runtime that is no longer the current one has gone, and its listeners with it.
    if (platform::Runtime::current() == runtime_) runtime_->removeAllListeners(this);
    // The null pointer marks the object as stopped, so the destructor's second call does nothing.
    runtime_ = nullptr;
}

void DeviceUtils::sample() {
    thisFrameFPS_ = -1;
    auto now = static_cast<long long>(runtime_->nowMs());
    // With a target of 16 ms an interval counts as 0 to 32. The first sample is measured from
    // lastTime_ = 0, so the cap also bounds that one.
    long long interval = std::clamp(now - lastTime_, 0LL, 2LL * targetTimeSpan_);
    framesTime_[static_cast<std::size_t>(framesIndexCounter_)] = static_cast<int>(interval);
    lastTime_ = now;
    if (++framesIndexCounter_ == bufferSize_) framesIndexCounter_ = 0;
}

void DeviceUtils::reset() {
    std::fill(framesTime_.begin(), framesTime_.end(), 0);
    framesIndexCounter_ = 0;
    lastTime_ = static_cast<long long>(runtime_->nowMs());
    thisFrameFPS_ = 0;
}

// With 40 slots summing to 800 the mean is 20 ms, and 20 / 16 gives 1.25. A sum of 660 is 16.5 ms,
// rounded to 17, which gives 1.0625. A freshly emptied ring has a mean of 0 and is lifted to 1.
double DeviceUtils::fpsCoef() {
    if (thisFrameFPS_ == -1) {
        long long sum = 0;
        for (int t : framesTime_) sum += t;
        thisFrameFPS_ = static_cast<int>(std::floor(static_cast<double>(sum) / bufferSize_ + 0.5));
    }
    double coef = static_cast<double>(thisFrameFPS_) / targetTimeSpan_;
    return std::clamp(coef, 1.0, 2.0);
}

}  // namespace quorvale
