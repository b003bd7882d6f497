/*
 * Keeps one child of a movie in step with the keyframes of its layer. The constructor decides
 * between one lasting display object and one per keyframe, and adds the first to the movie.
 * drawFrame then finds the keyframe for a frame, swaps the child if needed and sets its placement,
 * blended toward the next keyframe where tweening applies. The search only moves forward, so
 * restart() has to come before drawing an earlier frame.
 */
#include "toolkit/flump/Layer.hpp"

#include "platform/display/Sprite.hpp"
#include "toolkit/flump/Library.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale::flump {

namespace {

std::shared_ptr<platform::DisplayObject> displayFor(const KeyframeMold& k, Library& library) {
    if (!k.ref) return std::make_shared<platform::Sprite>();
    return library.createDisplayObject(*k.ref);
}

}  // namespace

// The given layer must be part of the given mold: keyframes_ is a reference into it, and holding
// the mold is what keeps that reference valid.
Layer::Layer(Movie& movie, std::shared_ptr<const MovieMold> mold, const LayerMold& layer, Library& library,
             bool flipbook)
    : movie_(movie), mold_(std::move(mold)), keyframes_(layer.keyframes) {
    const KeyframeMold* firstWithRef = nullptr;
    for (const KeyframeMold& k : keyframes_) {
        if (k.ref) {
            firstWithRef = &k;
            break;
        }
    }
    // Refs a, a share one object; a, b or a, none need one per keyframe; with no ref at all a
    // single empty sprite is enough.
    bool single = !flipbook;
    if (single && firstWithRef != nullptr) {
        for (const KeyframeMold& k : keyframes_) {
            if (!k.ref || *k.ref != *firstWithRef->ref) {
                single = false;
                break;
            }
        }
    }
    if (single) {
        display_ = firstWithRef == nullptr ? std::make_shared<platform::Sprite>()
                                           : library.createDisplayObject(*firstWithRef->ref);
    } else {
        for (const KeyframeMold& k : keyframes_) {
            auto d = displayFor(k, library);
            d->setName(layer.name);
            displays_.push_back(std::move(d));
        }
        display_ = displays_.empty() ? std::make_shared<platform::Sprite>() : displays_.front();
    }
    display_->setName(layer.name);
    // The child count before adding is the index the child will get. drawFrame swaps at this
    // index, so the movie's child order must stay fixed.
    layerIdx_ = movie_.numChildren();
    movie_.addChild(display_);
}

void Layer::drawFrame(int frame) {
    if (keyframes_.empty()) return;
    const int last = static_cast<int>(keyframes_.size()) - 1;
    // Skipped keyframes are passed in one call: with keyframes at 0, 5 and 10, going from frame 0
    // to 12 ends on the third.
    while (keyframeIdx_ < last && keyframes_[static_cast<std::size_t>(keyframeIdx_ + 1)].index <= frame) {
        ++keyframeIdx_;
        changedKeyframe_ = true;
    }
    // restart() sets the flag as well, which brings the first keyframe's object back although the
    // loop above did not move.
    if (changedKeyframe_ && !displays_.empty()) {
        auto next = displays_[static_cast<std::size_t>(keyframeIdx_)];
        if (next != display_) {
            movie_.removeChildAt(layerIdx_);
            display_ = std::move(next);
            // Reinserting at the same index keeps the layer's depth among its siblings.
            movie_.addChildAt(display_, layerIdx_);
        }
    }
    changedKeyframe_ = false;

    const KeyframeMold& k = keyframes_[static_cast<std::size_t>(keyframeIdx_)];
    platform::DisplayObject& d = *display_;
    // The last keyframe has no successor to blend with, and on its own first frame a keyframe
    // applies exactly.
    if (keyframeIdx_ == last || k.index == frame || !k.tweened) {
        d.setX(k.x);
        d.setY(k.y);
        d.setScaleX(k.scaleX);
        d.setScaleY(k.scaleY);
        d.setSkewX(k.skewX);
        d.setSkewY(k.skewY);
        d.setAlpha(k.alpha);
    } else {
        // The fraction of the keyframe that has passed: index 10, duration 4 and frame 11 give t =
        // 0.25.
        double t = (frame - k.index) / k.duration;
        if (k.ease != 0.0) {
            double e, a;
            if (k.ease < 0.0) {
                // A negative ease starts fast and a positive one slow, and its size sets how far t
                // moves from linear. For t = 0.25, ease -0.5 gives 0.5 * 0.4375 + 0.5 * 0.25 =
                // 0.34375, and ease 0.5 gives 0.15625.
                e = 1.0 - (1.0 - t) * (1.0 - t);
                a = -k.ease;
            } else {
                e = t * t;
                a = k.ease;
            }
            t = a * e + (1.0 - a) * t;
        }
        const KeyframeMold& n = keyframes_[static_cast<std::size_t>(keyframeIdx_ + 1)];
        auto lerp = [t](double from, double to) { return from + (to - from) * t; };
        d.setX(lerp(k.x, n.x));
        d.setY(lerp(k.y, n.y));
        d.setScaleX(lerp(k.scaleX, n.scaleX));
        d.setScaleY(lerp(k.scaleY, n.scaleY));
        d.setSkewX(lerp(k.skewX, n.skewX));
        d.setSkewY(lerp(k.skewY, n.skewY));
        d.setAlpha(lerp(k.alpha, n.alpha));
    }
    // Pivot and visibility are not blended; they hold the current keyframe's values until the next
    // one begins.
    d.setPivot(k.pivotX, k.pivotY);
    d.setVisible(k.visible);
}

}  // namespace quorvale::flump
