#include "toolkit/touch/SwipeGestureDetector.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "app/api/IDeviceUtils.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/Touch.hpp"
#include "platform/display/TouchPhase.hpp"
#include "toolkit/touch/GestureController.hpp"
#include "toolkit/touch/GestureControllerEvent.hpp"
#include "toolkit/touch/GestureDetectorKey.hpp"
#include "toolkit/touch/GestureStateType.hpp"
#include "toolkit/touch/SchemeDataType.hpp"
#include "toolkit/touch/ScreenDensity.hpp"

namespace quorvale {

namespace {

double frameFactor() {
    IDeviceUtils* device = CommonManager::instance().deviceUtils();
    return device != nullptr ? device->fpsCoef() : 1.0;
}

double mean(const std::vector<double>& values) {
    if (values.empty()) return 0.0;
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

}  // namespace

SwipeGestureDetector::SwipeGestureDetector() {
    _key = GestureDetectorKey::SWIPE;
    _sectorInfoByAngle.fill(kNoSector);
}

SwipeGestureDetector::~SwipeGestureDetector() { stopFrames(); }

void SwipeGestureDetector::applyScheme(const std::string& id) {
    const SwipeSchemesStorage* storage = _owner != nullptr ? _owner->schemeStorage() : nullptr;
    if (storage == nullptr || !storage->hasDpi()) return;
    DPI_COEFF = ScreenDensity::dpi() / storage->dpi();

    const SchemeData* scheme = storage->getScheme(id);
    if (scheme == nullptr || scheme->scheme().empty()) return;
    _scheme = scheme->scheme();
    _sectors.clear();
    _sectorInfoByAngle.fill(kNoSector);
    for (const SchemeSector& entry : _scheme) {
        const auto index = static_cast<std::int16_t>(_sectors.size());
        _sectors.push_back(SectorInfo{entry.key, entry.distance});
        for (int degree = entry.from; degree <= entry.to; ++degree) {
            _sectorInfoByAngle[static_cast<std::size_t>(degree)] = index;
        }
    }
}

void SwipeGestureDetector::initDirections() { applyScheme(SchemeDataType::DEFAULT); }

const SwipeGestureDetector::SectorInfo* SwipeGestureDetector::sectorAt(int degree) const {
    if (degree < 0 || degree > 360) return nullptr;
    const std::int16_t index = _sectorInfoByAngle[static_cast<std::size_t>(degree)];
    return index == kNoSector ? nullptr : &_sectors[static_cast<std::size_t>(index)];
}

void SwipeGestureDetector::onBeganPhase(const Touches& touches) {
    _position = locationOf(*touches.front());
    _prevPosition = _position;
    setState(GestureStateType::BEGAN);
    _bufferXdiff.clear();
    _bufferYdiff.clear();
    startFrames();
    _phase = platform::TouchPhase::BEGAN;
}

void SwipeGestureDetector::onMovedPhase(const Touches& touches) {
    _position = locationOf(*touches.front());
    _phase = platform::TouchPhase::MOVED;
}

void SwipeGestureDetector::onEndedPhase(const Touches& touches) {
    _position = locationOf(*touches.front());
    _phase = platform::TouchPhase::ENDED;
    tryRecognizeGesture();
    setState(GestureStateType::END);
}

void SwipeGestureDetector::tryRecognizeGesture() {
    if (_state == GestureStateType::END) return;

    double dx = 0.0;
    double dy = 0.0;
    if (_phase == platform::TouchPhase::ENDED) {
        dx = mean(_bufferXdiff);
        dy = mean(_bufferYdiff);
    } else {
        dx = _position.x - _prevPosition.x;
        dy = _prevPosition.y - _position.y;
        _bufferXdiff.push_back(dx);
        _bufferYdiff.push_back(dy);
    }
    const double length = std::sqrt(dx * dx + dy * dy);
    const double angle = std::fmod(360.0 + std::atan2(dy, dx) * RADIANS_TO_DEGREES, 360.0);

    // The angle lies in [0, 360); slot 360 is never looked up.
    const auto* sector = sectorAt(std::min(static_cast<int>(angle), 359));
    if (sector == nullptr) return;  // keep the reference point: the movement accumulates

    const double coef = frameFactor();
    const double threshold = sector->distance * DPI_COEFF * coef;
    const bool reached = length >= threshold;
    if (reached) {
        _data.velocity = Vector3D{dx, dy, 0.0, length / DPI_COEFF / coef};
        _data.direction = sector->key;
        _data.touchPhase = _phase;
    } else {
        setState(GestureStateType::FAIL);
    }
    _prevPosition = _position;
    // Listeners may apply another scheme while the events go out: send a copy of the key.
    if (reached) tryToSendNotification(std::string(_data.direction));
}

void SwipeGestureDetector::tryToSendNotification(const std::string& direction) {
    notify(GestureControllerEvent::SWIPE, _data);
    auto it = GESTURE_TYPE_BY_DIRECTION.find(direction);
    if (it != GESTURE_TYPE_BY_DIRECTION.end()) notify(it->second, _data);
}

void SwipeGestureDetector::destroy() {
    _bufferXdiff.clear();
    _bufferYdiff.clear();
    stopFrames();
    _destroyed = true;
    BaseGestureDetector::destroy();
}

void SwipeGestureDetector::startFrames() {
    if (_runtime != nullptr || _destroyed) return;
    _runtime = platform::Runtime::current();
    if (_runtime == nullptr) return;
    _runtime->addEventListener(platform::Runtime::ENTER_FRAME, this,
                               [this](platform::Event&) { tryRecognizeGesture(); });
}

void SwipeGestureDetector::stopFrames() {
    // A runtime that is no longer the current one has gone, and its listeners with it.
    if (_runtime != nullptr && platform::Runtime::current() == _runtime) {
        _runtime->removeEventListener(platform::Runtime::ENTER_FRAME, this);
    }
    _runtime = nullptr;
}

}  // namespace quorvale
