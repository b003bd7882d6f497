/*
 * Plays a list of timed textures by moving a clock along them and handing the texture of the frame
 * reached to the Image base, which draws it. currentTime_ is measured from the start of the first
 * frame and currentFrame_ is the index shown, so edits to the list or to durations adjust both
 * together. advanceTime() moves the clock, frameAt() turns it into an index, and showFrame() swaps
 * the texture. Swapping keeps the quad's size; only the first frame added to an empty clip sets it
 * again.
 */
#include "platform/display/MovieClip.hpp"

#include <cmath>
#include <stdexcept>

#include "platform/display/DisplayEvent.hpp"

namespace quorvale::platform {

namespace {
// Frame times add up per display frame; this absorbs the rounding of those sums.
constexpr double kEpsilon = 1e-9;

double checkedFps(double fps) {
    if (!std::isfinite(fps) || fps <= 0.0) throw std::invalid_argument("MovieClip: fps must be positive");
    return fps;
}
}  // namespace

// The base copies the first texture before the body moves the textures out. fps_ is declared
// before defaultDuration_, so a bad rate throws before the division.
MovieClip::MovieClip(std::vector<std::shared_ptr<Texture>> textures, double fps)
    : Image(textures.empty() ? nullptr : textures.front()), fps_(checkedFps(fps)), defaultDuration_(1.0 / fps) {
    frames_.reserve(textures.size());
    for (auto& t : textures) frames_.push_back(Frame{std::move(t), defaultDuration_});
}

void MovieClip::addFrame(std::shared_ptr<Texture> texture, double durationSeconds) {
    addFrameAt(numFrames(), std::move(texture), durationSeconds);
}

void MovieClip::addFrameAt(int index, std::shared_ptr<Texture> texture, double durationSeconds) {
    if (index < 0 || index > numFrames()) throw std::out_of_range("MovieClip::addFrameAt: index out of range");
    // A negative duration, the default argument, selects the clip's own frame time; zero is kept
    // as given.
    double d = durationSeconds >= 0.0 ? durationSeconds : defaultDuration_;
    frames_.insert(frames_.begin() + index, Frame{std::move(texture), d});
    if (numFrames() == 1) {
        setTexture(frames_.front().texture);
        readjustSize();
    } else if (index <= currentFrame_) {
        // Keep showing the same frame; its start moved by the new frame's duration.
        ++currentFrame_;
        currentTime_ += d;
    }
}

void MovieClip::removeFrameAt(int index) {
    if (index < 0 || index >= numFrames()) throw std::out_of_range("MovieClip::removeFrameAt: index out of range");
    frames_.erase(frames_.begin() + index);
    if (frames_.empty()) {
        currentFrame_ = 0;
        currentTime_ = 0.0;
        setTexture(nullptr);
        return;
    }
    // Keep showing the same frame when an earlier one goes.
    int frame = index < currentFrame_ ? currentFrame_ - 1 : currentFrame_;
    // With frame 3 shown, removing frame 1 makes it frame 2. Removing the shown frame shows its
    // successor, or the new last frame if there is none. The frame reached starts from its
    // beginning.
    setCurrentFrame(std::min(frame, numFrames() - 1));
}

std::shared_ptr<Texture> MovieClip::getFrameTexture(int index) const {
    if (index < 0 || index >= numFrames()) return nullptr;
    return frames_[static_cast<std::size_t>(index)].texture;
}

void MovieClip::setFrameTexture(int index, std::shared_ptr<Texture> texture) {
    if (index < 0 || index >= numFrames()) throw std::out_of_range("MovieClip::setFrameTexture: index out of range");
    frames_[static_cast<std::size_t>(index)].texture = std::move(texture);
    if (index == currentFrame_) setTexture(frames_[static_cast<std::size_t>(index)].texture);
}

double MovieClip::getFrameDuration(int index) const {
    if (index < 0 || index >= numFrames()) return 0.0;
    return frames_[static_cast<std::size_t>(index)].duration;
}

void MovieClip::setFrameDuration(int index, double seconds) {
    if (index < 0 || index >= numFrames()) throw std::out_of_range("MovieClip::setFrameDuration: index out of range");
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = defaultDuration_;
    frames_[static_cast<std::size_t>(index)].duration = seconds;
    // The start of the current frame may have moved, so the time is worked out again; progress
    // within that frame is lost.
    setCurrentFrame(currentFrame_);
}

void MovieClip::setFps(double fps) {
    double newDuration = 1.0 / checkedFps(fps);
    double factor = newDuration / defaultDuration_;
    for (auto& f : frames_) f.duration *= factor;
    // Scaling the time with the durations keeps the clip at the same point of the same frame.
    // Going from 12 to 24 fps halves both, and a frame set to 0.5 s becomes 0.25 s.
    currentTime_ *= factor;
    fps_ = fps;
    defaultDuration_ = newDuration;
}

double MovieClip::totalTime() const {
    double t = 0.0;
    for (const auto& f : frames_) t += f.duration;
    return t;
}

int MovieClip::frameAt(double time) const {
    double start = 0.0;
    for (int i = 0; i < numFrames(); ++i) {
        start += frames_[static_cast<std::size_t>(i)].duration;
        // The first frame whose end lies beyond the time wins, so a frame of zero duration is
        // passed over. With 0.1 s frames, a time of 0.0999999999 counts as 0.1 and gives frame 1.
        if (time + kEpsilon < start) return i;
    }
    return numFrames() - 1;
}

void MovieClip::showFrame(int frame) {
    // The index alone is not enough: after a removal the same index can hold another texture.
    if (frame == currentFrame_ && texture() == frames_[static_cast<std::size_t>(frame)].texture) return;
    currentFrame_ = frame;
    setTexture(frames_[static_cast<std::size_t>(frame)].texture);
}

void MovieClip::setCurrentFrame(int frame) {
    if (frames_.empty()) return;
    if (frame < 0) frame = 0;
    if (frame >= numFrames()) frame = numFrames() - 1;
    double t = 0.0;
    for (int i = 0; i < frame; ++i) t += frames_[static_cast<std::size_t>(i)].duration;
    currentTime_ = t;
    showFrame(frame);
    currentFrame_ = frame;
}

void MovieClip::play() {
    // Without the rewind, a clip standing at its end would complete again on the next advance.
    if (isComplete()) setCurrentFrame(0);
    playing_ = true;
}

void MovieClip::stop() {
    playing_ = false;
    setCurrentFrame(0);
}

bool MovieClip::isComplete() const { return !loop_ && !frames_.empty() && currentTime_ + kEpsilon >= totalTime(); }

void MovieClip::advanceTime(double seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!playing_ || frames_.empty() || !(seconds > 0.0) || isDisposed()) return;
    // A "complete" listener may drop the last reference to the clip.
    auto keepAlive = weak_from_this().lock();
    double total = totalTime();
    bool completed = false;
    // With no time to spend, every advance is a whole pass ending on the last frame; this branch
    // also keeps fmod from a zero divisor.
    if (total <= 0.0) {
        completed = true;
        if (!loop_) playing_ = false;
        currentTime_ = 0.0;
        showFrame(numFrames() - 1);
    } else {
        currentTime_ += seconds;
        if (currentTime_ + kEpsilon >= total) {
            completed = true;
            if (loop_) {
                // The overshoot carries into the next pass: at 0.35 of 0.4 s, a step of 0.1 leaves
                // 0.05. A sum a hair under the total passes through fmod unchanged, so the next
                // line snaps it to 0 instead of leaving it at the end.
                currentTime_ = std::fmod(currentTime_, total);
                if (currentTime_ + kEpsilon >= total || currentTime_ < kEpsilon) currentTime_ = 0.0;
            } else {
                currentTime_ = total;
                playing_ = false;
            }
        }
        showFrame(frameAt(currentTime_));
    }
    // Sent last, when time, frame and playing_ are settled, so what a listener changes is not
    // overwritten here.
    if (completed) dispatchEventWith(DisplayEvent::COMPLETE);
}

}  // namespace quorvale::platform
