/*
 * Plays a movie built from a shared mold. advanceTime() turns elapsed seconds into a frame number
 * for updateFrame(), which draws the layers, moves frame_ and emits the labels passed; the
 * constructor and goTo() use updateFrame() too. Nested movies then advance by the same dt.
 * Listeners may call back into the movie meanwhile, so commands_, pendingFrame_ and
 * advancingChildren_ keep track of such calls.
 */
#include "toolkit/flump/Movie.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/Runtime.hpp"
#include "platform/display/DisplayEvent.hpp"
#include "toolkit/flump/FlumpError.hpp"
#include "toolkit/flump/Layer.hpp"

namespace quorvale::flump {

namespace {

// Made when the program starts: the label is too long to be made for free at each playOnce().
const MoviePosition kLastFrame{Movie::LAST_FRAME};

// Stream output drops trailing zeros, so -0.5 reads "-0.5" where std::to_string would give
// "-0.500000".
std::string numberText(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Clears a flag when the scope ends, also by an exception.
struct FlagGuard {
    bool& flag;
    ~FlagGuard() { flag = false; }
};

}  // namespace

Movie::Movie(std::shared_ptr<const MovieMold> mold, double frameRate, Library& library)
    : mold_(std::move(mold)), labels_(mold_->labels), frameRate_(frameRate) {
    setName(mold_->id);
    // A flipbook movie is its first layer alone: the other layers get no Layer and do not count
    // towards numFrames_.
    if (mold_->flipbook()) {
        layers_.push_back(std::make_unique<Layer>(*this, mold_, mold_->layers.front(), library, true));
        numFrames_ = mold_->layers.front().frames();
    } else {
        for (const LayerMold& layer : mold_->layers) {
            layers_.push_back(std::make_unique<Layer>(*this, mold_, layer, library, false));
            numFrames_ = std::max(numFrames_, layer.frames());
        }
    }
    duration_ = numFrames_ / frameRate_;
    // frame_ is still kNoFrame here, so frame 0 counts as a change and is drawn. With numFrames_
    // at 0 the range check throws, which is how an empty movie is refused.
    updateFrame(0, 0.0);
    // The advance's copy of the children has room for them from the start.
    childrenBuffer_.reserve(static_cast<std::size_t>(numChildren()));
    addEventListener(platform::DisplayEvent::REMOVED_FROM_STAGE, this,
                     [this](platform::Event&) { onRemovedFromStage(); });
}

// Defined here because destroying the unique_ptr elements needs the complete Layer type, which the
// header only declares.
Movie::~Movie() = default;

void Movie::onRemovedFromStage() {
    if (auto* runtime = platform::Runtime::current()) runtime->juggler().remove(this);
}

// A number is returned unchecked; updateFrame() tests the range when it is drawn. A label is
// searched from frame 0 upwards, so the lowest frame carrying it wins.
int Movie::extractFrame(const MoviePosition& position) const {
    if (const int* frame = std::get_if<int>(&position)) return *frame;
    const std::string& label = std::get<std::string>(position);
    if (labels_) {
        for (std::size_t f = 0; f < labels_->size(); ++f) {
            const auto& list = (*labels_)[f];
            if (list && std::find(list->begin(), list->end(), label) != list->end()) return static_cast<int>(f);
        }
    }
    throw FlumpError("No such label '" + label + "'");
}

Movie& Movie::loop() {
    ++commands_;
    playing_ = true;
    stopFrame_ = kNoFrame;
    firstFrame_ = 0;
    return *this;
}

Movie& Movie::playTo(const MoviePosition& position) {
    ++commands_;
    stopFrame_ = extractFrame(position);
    playing_ = frame_ != stopFrame_;
    return *this;
}

// Finds the last frame through its label, so the mold must have had fillLabels() called; with
// empty labels this throws "No such label".
Movie& Movie::playOnce() { return playTo(kLastFrame); }

Movie& Movie::loopFrom(int frame) {
    playOnce();
    firstFrame_ = frame;
    return *this;
}

// Leaves playing_ alone: a playing movie goes on from the new frame, a stopped one stays stopped
// there.
Movie& Movie::goTo(const MoviePosition& position) {
    ++commands_;
    updateFrame(extractFrame(position), 0.0);
    return *this;
}

Movie& Movie::stop() {
    ++commands_;
    playing_ = false;
    firstFrame_ = 0;
    return *this;
}

// Disconnecting first also marks the listeners as removed, so an emission under way skips the rest
// of them.
void Movie::dispose() {
    labelPassed_.disconnectAll();
    Sprite::dispose();
}

void Movie::advanceTime(double dt) {
    if (dt < 0.0) throw FlumpError("Invalid time [dt=" + numberText(dt) + "]");
    // A stopped movie returns here, so its nested movies stand still as well.
    if (!playing_ || isDisposed()) return;
    // A listener may drop the last reference to this movie; it lives until the advance is over.
    const auto self = weak_from_this().lock();

    // A movie of one frame has nothing to step through but still advances its nested movies below.
    if (numFrames_ > 1) {
        playTime_ += dt;
        // The time before wrapping is kept for the stop test. With 20 frames at 10 per second,
        // frame 18 shown, stop frame 19 and the time going from 1.85 to 2.05, the wrapped time
        // gives frame 0, but elapsed is 20 - 18 = 2, at least the 1 frame remaining, so the stop
        // is noticed.
        const double actualPlayTime = playTime_;
        if (playTime_ >= duration_) playTime_ = std::fmod(playTime_, duration_);
        int newFrame = std::clamp(static_cast<int>(playTime_ * frameRate_), 0, numFrames_ - 1);

        if (stopFrame_ != kNoFrame) {
            // A stop frame behind the current one is reached through the end: at frame 8 of 10
            // with stop frame 2, 10 - 8 + 2 = 4 frames remain.
            const int framesRemaining = frame_ <= stopFrame_ ? stopFrame_ - frame_ : numFrames_ - frame_ + stopFrame_;
            const double elapsed = std::floor(actualPlayTime * frameRate_) - frame_;
            if (elapsed >= framesRemaining) {
                if (firstFrame_ != 0) {
                    updateFrame(firstFrame_, 0.0);
                } else {
                    playing_ = false;
                    newFrame = stopFrame_;
                    stopFrame_ = kNoFrame;
                }
                // Any command given by a listener raises commands_, even one that leaves the same
                // state, so comparing the count shows that the listener took over.
                const unsigned before = commands_;
                dispatchEventWith(COMPLETE);
                if (isDisposed()) return;
                // What a listener asked for stands.
                if (commands_ != before) return;
            }
        }
        updateFrame(newFrame, dt);
        if (isDisposed()) return;
    }

    // Nested movies, last child first; a child may go away while the others advance, so they are held
    // in a list kept from frame to frame (a fresh one when this movie is advanced again from inside).
    std::vector<std::shared_ptr<platform::DisplayObject>> nested;
    // An advance from inside uses its own list; refilling childrenBuffer_ would break the outer
    // loop's iterators.
    auto& children = advancingChildren_ ? nested : childrenBuffer_;
    const bool outermost = !advancingChildren_;
    advancingChildren_ = true;
    children.assign(this->children().begin(), this->children().end());
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (auto* movie = dynamic_cast<Movie*>(it->get())) {
            // A child taken out by a sibling's advance is still in the list, but no longer has
            // this parent.
            if (movie->parent() == this) movie->advanceTime(dt);
        }
        if (isDisposed()) break;
    }
    // Lets go of the children at once; the vector keeps its capacity for the next advance.
    children.clear();
    if (outermost) advancingChildren_ = false;
}

void Movie::updateFrame(int newFrame, double dt) {
    if (newFrame < 0 || newFrame >= numFrames_) {
        throw FlumpError("Invalid frame [frame=" + std::to_string(newFrame) + " validRange=0-" +
                         std::to_string(numFrames_ - 1) + "]");
    }
    // Called from a listener during an update: the frame is only noted, after its range check, and
    // a later call replaces an earlier one.
    if (isUpdatingFrame_) {
        pendingFrame_ = newFrame;
        return;
    }
    const bool isGoTo = dt <= 0.0;
    // Going backwards or advancing by a whole duration means the movie passed its end, so the
    // layers restart before they draw.
    const bool wrapped = dt >= duration_ || newFrame < frame_;
    int prevFrame = frame_;
    {
        isUpdatingFrame_ = true;
        FlagGuard guard{isUpdatingFrame_};
        if (newFrame != frame_) {
            if (wrapped) {
                for (auto& layer : layers_) layer->restart();
            }
            for (auto& layer : layers_) layer->drawFrame(newFrame);
        }
        if (isGoTo) playTime_ = newFrame / frameRate_;
        frame_ = newFrame;

        int startFrame, frameCount;
        if (isGoTo) {
            startFrame = newFrame;
            frameCount = 1;
        } else {
            // The walk starts after the old frame and ends on the new one. Going from frame 8 to 1
            // in a movie of 10, it starts at 9 and covers 1 - 8 + 10 = 3 frames: 9, 0 and 1.
            startFrame = prevFrame + 1 < numFrames_ ? prevFrame + 1 : 0;
            frameCount = frame_ - prevFrame;
            if (wrapped) frameCount += numFrames_;
        }
        const auto labels = labels_;  // a listener cannot take the lists away mid-walk
        int frameIdx = startFrame;
        for (int i = 0; i < frameCount && pendingFrame_ == kNoFrame; ++i) {
            if (labels && frameIdx < static_cast<int>(labels->size())) {
                if (const auto& list = (*labels)[static_cast<std::size_t>(frameIdx)]) {
                    for (const std::string& label : *list) {
                        labelPassed_.emit(label);
                        if (pendingFrame_ != kNoFrame || isDisposed()) break;
                    }
                }
            }
            if (isDisposed()) break;
            if (++frameIdx == numFrames_) frameIdx = 0;
        }
    }
    // Runs after the guard has cleared isUpdatingFrame_, otherwise the call below would only be
    // noted again. pendingFrame_ is emptied first because a set value stops the label walk.
    if (pendingFrame_ != kNoFrame) {
        const int pending = pendingFrame_;
        pendingFrame_ = kNoFrame;
        if (!isDisposed()) updateFrame(pending, 0.0);
    }
}

}  // namespace quorvale::flump
