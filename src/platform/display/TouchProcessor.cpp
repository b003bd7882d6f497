/*
 * Turns mouse and finger input into changes to one list of current touches and tells the objects
 * concerned. SDL events are mapped to a touch id, a phase and a stage position; processTouch()
 * then updates the list and calls dispatch(), which sends a copy of it. Listeners run inside
 * dispatch() and may feed in further touches, so a pointer or iterator into the list must not be
 * used after that call. An ended touch stays in the list for its own event and is removed
 * afterwards.
 */
#include "platform/display/TouchProcessor.hpp"

#include <SDL.h>

#include <algorithm>

#include "platform/Runtime.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchEvent.hpp"

namespace quorvale::platform {

namespace {
constexpr int kMouseId = 0;
}

std::uint64_t TouchProcessor::now() const {
    if (Runtime* r = Runtime::current()) return r->nowMs();
    return SDL_GetTicks64();
}

Touch* TouchProcessor::find(int id) {
    for (auto& t : touches_) {
        if (t.id_ == id) return &t;
    }
    return nullptr;
}

int TouchProcessor::numActiveTouches() const {
    return static_cast<int>(
        std::count_if(touches_.begin(), touches_.end(), [](const Touch& t) { return t.phase_ != TouchPhase::HOVER; }));
}

// Gives a new finger the lowest free number from 1 up, 0 being the mouse: with fingers on 1 and 3,
// the next one gets 2. Without create, an unknown finger gives -1 and its event is dropped.
int TouchProcessor::fingerId(SDL_FingerID finger, bool create) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
    fingers_[finger] = id;
    return id;
}

void TouchProcessor::handleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Point p = stage_.windowToStage(e.button.x, e.button.y);
            processTouch(kMouseId, e.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::BEGAN : TouchPhase::ENDED, p.x, p.y);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Point p = stage_.windowToStage(e.motion.x, e.motion.y);
            Touch* t = find(kMouseId);
            bool pressed = t != nullptr && t->phase_ != TouchPhase::HOVER;
            processTouch(kMouseId, pressed ? TouchPhase::MOVED : TouchPhase::HOVER, p.x, p.y);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            int id = fingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            // SDL reports finger positions as fractions of the window, so 0.5 in a window 800 wide
            // becomes 400 before the conversion to stage coordinates.
            Point p = stage_.windowToStage(e.tfinger.x * stage_.windowWidth(), e.tfinger.y * stage_.windowHeight());
            const std::string& phase = e.type == SDL_FINGERDOWN ? TouchPhase::BEGAN
                                       : e.type == SDL_FINGERUP ? TouchPhase::ENDED
                                                                : TouchPhase::MOVED;
            processTouch(id, phase, p.x, p.y);
            // The number is freed only after the ended event has run, so a finger fed in by a
            // listener meanwhile cannot be given the same id.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
                // The mouse left the window: its hover touch is over.
                auto it = std::find_if(touches_.begin(), touches_.end(), [](const Touch& t) {
                    return t.id_ == kMouseId && t.phase_ == TouchPhase::HOVER;
                });
                if (it != touches_.end()) {
                    // Locked before the erase so that the object can still be told. The event it
                    // gets no longer lists the mouse, which is how it learns that the hover is
                    // over.
                    auto target = it->target_.lock();
                    touches_.erase(it);
                    dispatch(target);
                }
            }
            break;
        default:
            break;
    }
}

void TouchProcessor::processTouch(int id, const std::string& phase, double stageX, double stageY) {
    const std::uint64_t time = now();
    Point at(stageX, stageY);

    if (phase == TouchPhase::HOVER) {
        Touch* t = find(id);
        if (t != nullptr && t->phase_ != TouchPhase::HOVER) return;  // a held touch moves, it does not hover
        DisplayObject* hit = stage_.hitTest(at);
        // Without a hit the touch is still listed, but with no target, and dispatch() then sends
        // nothing.
        std::shared_ptr<DisplayObject> target = hit != nullptr ? hit->weak_from_this().lock() : nullptr;
        std::shared_ptr<DisplayObject> left;
        if (t == nullptr) {
            touches_.emplace_back(id, TouchPhase::HOVER, stageX, stageY, target, time, 0);
        } else {
            // Taken before the target is replaced, so that the object being left also gets an
            // event. The strong pointer keeps it alive while listeners of the new target run.
            left = t->target_.lock();
            t->previousGlobalX_ = t->globalX_;
            t->previousGlobalY_ = t->globalY_;
            t->globalX_ = stageX;
            t->globalY_ = stageY;
            t->target_ = target;
            t->updateBubbleChain();
            t->timestamp_ = time;
        }
        dispatch(target);
        if (left && left != target) dispatch(left);
        return;
    }

    Touch* t = find(id);
    if (phase == TouchPhase::BEGAN) {
        if (t != nullptr && t->phase_ != TouchPhase::HOVER) {
            // The end was lost (released outside the window): end it where it was last seen.
            processTouch(id, TouchPhase::ENDED, t->globalX_, t->globalY_);
            // The nested call removes the ended touch from the list, which leaves the old pointer
            // stale.
            t = find(id);
        }
        std::shared_ptr<DisplayObject> hoverTarget;
        if (t != nullptr) {
            hoverTarget = t->target_.lock();
            // The hover entry makes way for the held touch, so that the list does not carry two
            // entries for one id.
            touches_.erase(touches_.begin() + (t - touches_.data()));
        }
        DisplayObject* hit = stage_.hitTest(at);
        std::shared_ptr<DisplayObject> target = hit != nullptr ? hit->weak_from_this().lock() : nullptr;
        int taps = 1;
        // The interval runs from the end of the earlier tap to the start of this one. With
        // multitapTime at 0.3 the limit is 300 ms: a tap that ended 300 ms ago still counts, one
        // that ended 301 ms ago is dropped.
        std::erase_if(
            taps_, [&](const Tap& tap) { return time - tap.time > static_cast<std::uint64_t>(multitapTime * 1000.0); });
        auto near = std::find_if(taps_.begin(), taps_.end(),
                                 [&](const Tap& tap) { return Point::distance(tap.at, at) <= multitapDistance; });
        // The matching tap is used up here and comes back with the higher count when this touch
        // ends, so a third quick tap finds a count of 2 and becomes 3.
        if (near != taps_.end()) {
            taps = near->count + 1;
            taps_.erase(near);
        }
        for (auto& other : touches_) {
            if (other.phase_ == TouchPhase::BEGAN || other.phase_ == TouchPhase::MOVED)
                other.phase_ = TouchPhase::STATIONARY;
        }
        touches_.emplace_back(id, TouchPhase::BEGAN, stageX, stageY, target, time, taps);
        dispatch(target);
        if (hoverTarget && hoverTarget != target) dispatch(hoverTarget);
        return;
    }

    // Also catches the end or motion of a touch that was already ended, for instance by
    // cancelTouches().
    if (t == nullptr || t->phase_ == TouchPhase::HOVER) return;  // no touch of that id is held
    // A move to the same spot changes nothing, not even the previous position, and sends no event.
    // An end at the same spot must still go through.
    if (phase == TouchPhase::MOVED && t->globalX_ == stageX && t->globalY_ == stageY) return;
    for (auto& other : touches_) {
        if (&other != t && (other.phase_ == TouchPhase::BEGAN || other.phase_ == TouchPhase::MOVED)) {
            other.phase_ = TouchPhase::STATIONARY;
        }
    }
    t->previousGlobalX_ = t->globalX_;
    t->previousGlobalY_ = t->globalY_;
    t->globalX_ = stageX;
    t->globalY_ = stageY;
    t->timestamp_ = time;
    t->phase_ = phase == TouchPhase::ENDED ? TouchPhase::ENDED : TouchPhase::MOVED;
    auto target = t->target_.lock();
    // Recorded before the event goes out, so that a touch begun by a listener during it can
    // already count this tap.
    if (t->phase_ == TouchPhase::ENDED) taps_.push_back(Tap{at, time, t->tapCount_});
    dispatch(target);
    if (phase == TouchPhase::ENDED) {
        // Listeners may have fed more touches meanwhile: look the touch up again.
        std::erase_if(touches_, [id](const Touch& x) { return x.id_ == id && x.phase_ == TouchPhase::ENDED; });
    }
}

// Works from a copy of the ids and positions, because each processTouch() call changes the list.
// With fingers_ cleared, a finger that is still down is ignored until it is pressed again.
void TouchProcessor::cancelTouches() {
    std::vector<std::pair<int, Point>> held;
    for (const auto& t : touches_) {
        if (t.phase_ != TouchPhase::HOVER) held.emplace_back(t.id_, Point(t.globalX_, t.globalY_));
    }
    for (auto& [id, p] : held) processTouch(id, TouchPhase::ENDED, p.x, p.y);
    fingers_.clear();
}

void TouchProcessor::dispatch(const std::shared_ptr<DisplayObject>& target) {
    if (!target) return;
    // The event bubbles along the chain the touch began with (the target's parents then, even if a
    // listener has since taken the target off them), then along any new parents. Every object on the
    // way is kept alive while the event runs: a listener may remove any of them.
    std::vector<std::shared_ptr<DisplayObject>> chain;
    // An object keeps its first place in the chain, so one that is both an old and a present
    // parent is not listed twice.
    auto add = [&chain](const std::shared_ptr<DisplayObject>& o) {
        if (o && std::find(chain.begin(), chain.end(), o) == chain.end()) chain.push_back(o);
    };
    add(target);
    for (const auto& t : touches_) {
        // The first touch on this target supplies the chain. An object the hover has just left
        // usually matches no touch, and its path is then built from its present parents alone.
        if (t.target_.lock() != target) continue;
        for (const auto& weak : t.bubbleChain_) add(weak.lock());
        break;
    }
    for (DisplayObject* o = target->parent(); o != nullptr; o = o->parent()) add(o->weak_from_this().lock());
    std::vector<EventDispatcher*> path;
    for (const auto& o : chain) path.push_back(o.get());
    // The event holds its own copy of the touches, so what listeners read stays the same even if
    // one of them feeds in more input.
    Event event(TouchEvent::TOUCH, true, TouchEvent(touches_, now()));
    target->dispatchEventAlong(event, path);
}

}  // namespace quorvale::platform
