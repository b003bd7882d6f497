#include "app/core/DeviceUtils.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Runtime.hpp"

namespace quorvale {

DeviceUtils::DeviceUtils(platform::Runtime& runtime, int targetTimeSpan, int bufferSize)
    : _runtime(&runtime),
      _bufferSize(std::max(1, bufferSize)),
      _targetTimeSpan(std::max(1, targetTimeSpan)),
      _framesTime(static_cast<std::size_t>(_bufferSize), 0) {
    _runtime->addEventListener(platform::Runtime::ENTER_FRAME, this, [this](platform::Event&) { sample(); });
    _runtime->addEventListener(platform::Runtime::ACTIVATE, this, [this](platform::Event&) { reset(); });
}

DeviceUtils::~DeviceUtils() { destroy(); }

void DeviceUtils::destroy() {
    if (_runtime == nullptr) return;
    // A runtime that is no longer the current one has gone, and its listeners with it.
    if (platform::Runtime::current() == _runtime) _runtime->removeAllListeners(this);
    _runtime = nullptr;
}

void DeviceUtils::sample() {
    _thisFrameFPS = -1;
    auto now = static_cast<long long>(_runtime->nowMs());
    long long interval = std::clamp(now - _lastTime, 0LL, 2LL * _targetTimeSpan);
    _framesTime[static_cast<std::size_t>(_framesIndexCounter)] = static_cast<int>(interval);
    _lastTime = now;
    if (++_framesIndexCounter == _bufferSize) _framesIndexCounter = 0;
}

void DeviceUtils::reset() {
    std::fill(_framesTime.begin(), _framesTime.end(), 0);
    _framesIndexCounter = 0;
    _lastTime = static_cast<long long>(_runtime->nowMs());
    _thisFrameFPS = 0;
}

double DeviceUtils::fpsCoef() {
    if (_thisFrameFPS == -1) {
        long long sum = 0;
        for (int t : _framesTime) sum += t;
        _thisFrameFPS = static_cast<int>(std::floor(static_cast<double>(sum) / _bufferSize + 0.5));
    }
    double coef = static_cast<double>(_thisFrameFPS) / _targetTimeSpan;
    return std::clamp(coef, 1.0, 2.0);
}

}  // namespace quorvale
