/*
 * Turns a finger's path into direction events by polling. Touch moves only store the latest
 * position and phase; the frame listener then compares that position with the reference point
 * prevPosition_, so several moves within one frame count as one movement. At lift the same
 * evaluation is called directly and works on the averages of the per-frame buffers. A scheme has
 * to be applied before anything can be recognised, since the table starts with no degree assigned.
 */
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

// The empty case arises when a touch lifts before any frame was evaluated; 0 avoids a division by
// zero.
double mean(const std::vector<double>& values) {
    if (values.empty()) return 0.0;
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

}  // namespace

SwipeGestureDetector::SwipeGestureDetector() {
    key_ = GestureDetectorKey::SWIPE;
    sectorInfoByAngle_.fill(kNoSector);
}

// The frame listener captures this, so it has to be removed before the object goes.
SwipeGestureDetector::~SwipeGestureDetector() { stopFrames(); }

void SwipeGestureDetector::applyScheme(const std::string& id) {
    const SwipeSchemesStorage* storage = owner_ != nullptr ? owner_->schemeStorage() : nullptr;
    if (storage == nullptr || !storage->hasDpi()) return;
    // A device of 320 dpi with a catalogue made for 160 gives 2, which doubles the pixel
    // distances.
    DPI_COEFF = ScreenDensity::dpi() / storage->dpi();

    const SchemeData* scheme = storage->getScheme(id);
    if (scheme == nullptr || scheme->scheme().empty()) return;
    scheme_ = scheme->scheme();
    sectors_.clear();
    sectorInfoByAngle_.fill(kNoSector);
    for (const SchemeSector& entry : scheme_) {
        // The table holds indices, not pointers, because sectors_ may move its elements as it
        // grows.
        const auto index = static_cast<std::int16_t>(sectors_.size());
        sectors_.push_back(SectorInfo{entry.key, entry.distance});
        // Both ends are included and must lie within 0..360, the table's 361 slots. With sectors
        // 0..45 and 45..90, degree 45 belongs to the second.
        for (int degree = entry.from; degree <= entry.to; ++degree) {
            sectorInfoByAngle_[static_cast<std::size_t>(degree)] = index;
        }
    }
}

void SwipeGestureDetector::initDirections() { applyScheme(SchemeDataType::DEFAULT); }

// The answer points into sectors_, so it holds only until applyScheme next rebuilds that list.
const SwipeGestureDetector::SectorInfo* SwipeGestureDetector::sectorAt(int degree) const {
    if (degree < 0 || degree > 360) return nullptr;
    const std::int16_t index = sectorInfoByAngle_[static_cast<std::size_t>(degree)];
    return index == kNoSector ? nullptr : &sectors_[static_cast<std::size_t>(index)];
}

void SwipeGestureDetector::onBeganPhase(const Touches& touches) {
    position_ = locationOf(*touches.front());
    prevPosition_ = position_;
    setState(GestureStateType::BEGAN);
    // Emptied here so that the averages at lift cover this touch alone.
    bufferXdiff_.clear();
    bufferYdiff_.clear();
    startFrames();
    phase_ = platform::TouchPhase::BEGAN;
}

void SwipeGestureDetector::onMovedPhase(const Touches& touches) {
    position_ = locationOf(*touches.front());
    phase_ = platform::TouchPhase::MOVED;
}

void SwipeGestureDetector::onEndedPhase(const Touches& touches) {
    position_ = locationOf(*touches.front());
    phase_ = platform::TouchPhase::ENDED;
    // Has to run before END is set, because the evaluation returns at once in that state; the
    // phase set above makes it use the averages.
    tryRecognizeGesture();
    setState(GestureStateType::END);
}

void SwipeGestureDetector::tryRecognizeGesture() {
    // The frame listener stays registered between touches; this test keeps it idle until the next
    // touch-down. FAIL does not stop it, so a slow frame may be followed by a recognised one.
    if (state_ == GestureStateType::END) return;

    double dx = 0.0;
    double dy = 0.0;
    if (phase_ == platform::TouchPhase::ENDED) {
        dx = mean(bufferXdiff_);
        dy = mean(bufferYdiff_);
    } else {
        dx = position_.x - prevPosition_.x;
        // Reversed against dx so that an upward movement counts as positive.
        dy = prevPosition_.y - position_.y;
        bufferXdiff_.push_back(dx);
        bufferYdiff_.push_back(dy);
    }
    const double length = std::sqrt(dx * dx + dy * dy);
    // atan2 answers -180..180; adding 360 and taking the remainder brings that into one turn.
    // Straight down, dx 0 and dy -5, gives -90, then 270.
    const double angle = std::fmod(360.0 + std::atan2(dy, dx) * RADIANS_TO_DEGREES, 360.0);

    // The angle lies in [0, 360); slot 360 is never looked up.
    const auto* sector = sectorAt(std::min(static_cast<int>(angle), 359));
    if (sector == nullptr) return;  // keep the reference point: the movement accumulates

    const double coef = frameFactor();
    // With distance 10, a density factor of 2 and a frame factor of 1 the threshold is 20 pixels;
    // a movement of 30 passes and is sent with strength 15.
    const double threshold = sector->distance * DPI_COEFF * coef;
    const bool reached = length >= threshold;
    if (reached) {
        data_.velocity = Vector3D{dx, dy, 0.0, length / DPI_COEFF / coef};
        data_.direction = sector->key;
        data_.touchPhase = phase_;
    } else {
        // The reference point advances below in this case too, so movements that are too short do
        // not add up over frames.
        setState(GestureStateType::FAIL);
    }
    prevPosition_ = position_;
    // Listeners may apply another scheme while the events go out: send a copy of the key.
    if (reached) tryToSendNotification(std::string(data_.direction));
}

void SwipeGestureDetector::tryToSendNotification(const std::string& direction) {
    notify(GestureControllerEvent::SWIPE, data_);
    auto it = GESTURE_TYPE_BY_DIRECTION.find(direction);
    if (it != GESTURE_TYPE_BY_DIRECTION.end()) notify(it->second, data_);
}

void SwipeGestureDetector::destroy() {
    bufferXdiff_.clear();
    bufferYdiff_.clear();
    stopFrames();
    // Keeps a later touch-down from registering the frame listener again.
    destroyed_ = true;
    BaseGestureDetector::destroy();
}

void SwipeGestureDetector::startFrames() {
    // A listener that is already registered serves the following touches too. Without a current
    // runtime the pointer stays null, and the next touch-down tries again.
    if (runtime_ != nullptr || destroyed_) return;
    runtime_ = platform::Runtime::current();
    if (runtime_ == nullptr) return;
    runtime_->addEventListener(platform::Runtime::ENTER_FRAME, this,
                               [this](platform::Event&) { tryRecognizeGesture(); });
}

void SwipeGestureDetector::stopFrames() {
    // A runtime that is no longer the current one has gone, and its listeners with it.
    if (runtime_ != nullptr && platform::Runtime::current() == runtime_) {
        runtime_->removeEventListener(platform::Runtime::ENTER_FRAME, this);
    }
    runtime_ = nullptr;
}

}  // namespace quorvale
