/*
 * Runs timed calls, tweens and other animatable objects from one clock. Each added object sits in
 * a slot; advanceTime walks a copy of the slot list, skips slots marked removed, then takes out
 * finished objects and adds the tweens that follow completed ones. Removed slots wait in dropped_
 * until no pass holds them and are then used again, and delayed calls come from a pool of their
 * own. Objects may therefore add and remove others, or themselves, while a pass runs.
 */
#include "platform/Juggler.hpp"

#include <algorithm>

#include "platform/Tween.hpp"

namespace quorvale::platform {

DelayedCall::DelayedCall(std::function<void()> call, double delaySeconds, int repeatCount)
    : call_(std::move(call)), delay_(std::max(0.0, delaySeconds)), repeatCount_(repeatCount) {}

void DelayedCall::rearm(std::function<void()> call, double delaySeconds, int repeatCount) {
    call_ = std::move(call);
    delay_ = std::max(0.0, delaySeconds);
    // Without this, time left over from the previous use would make the new call run early.
    elapsed_ = 0.0;
    repeatCount_ = repeatCount;
}

void DelayedCall::advanceTime(double seconds) {
    if (repeatCount_ == 0) return;
    elapsed_ += seconds;
    // A long step makes up for missed calls: with a delay of 0.5, a step of 1.2 seconds runs a
    // repeating call twice and carries 0.2 over.
    while (repeatCount_ != 0 && elapsed_ >= delay_) {
        elapsed_ -= delay_;
        // A negative count is left alone, never reaches 0 and so repeats without end.
        if (repeatCount_ > 0) --repeatCount_;
        if (repeatCount_ != 0) {
            if (call_) call_();
        } else {
            // The last call: its function (and what it holds) goes with it, which leaves a finished call
            // nothing to keep alive while it waits in the pool.
            auto last = std::move(call_);
            call_ = nullptr;
            if (last) last();
        }
        // With no delay the subtraction above takes nothing off, so an endless call would loop
        // forever; it runs once per step instead.
        if (delay_ <= 0.0) break;
    }
}

void Juggler::add(std::shared_ptr<IAnimatable> object) {
    // Null and objects already present are ignored. An object removed during a pass can be added
    // again at once: it gets another slot, which that pass does not visit.
    if (!object || contains(object.get())) return;
    slots_.push_back(makeSlot(std::move(object)));
}

std::shared_ptr<Juggler::Slot> Juggler::makeSlot(std::shared_ptr<IAnimatable> object) {
    if (spareSlots_.empty()) return std::make_shared<Slot>(Slot{std::move(object)});
    auto slot = std::move(spareSlots_.back());
    spareSlots_.pop_back();
    slot->object = std::move(object);
    slot->removed = false;
    return slot;
}

void Juggler::recycleSlots() {
    for (std::size_t i = 0; i < dropped_.size();) {
        // A pass that still holds the slot relies on its removed mark. Reusing the slot now would
        // clear the mark, and the pass would run the new object too early.
        if (dropped_[i].use_count() > 1) {
            ++i;
            continue;
        }
        auto slot = std::move(dropped_[i]);
        // The last element fills the gap, so the index stays put and that element is examined
        // next.
        dropped_[i] = std::move(dropped_.back());
        dropped_.pop_back();
        auto object = std::move(slot->object);  // released after the slot is put away
        spareSlots_.push_back(std::move(slot));
    }
}

void Juggler::remove(const IAnimatable* object) {
    removeIf([object](IAnimatable& a) { return &a == object; });
}

bool Juggler::contains(const IAnimatable* object) const {
    return std::any_of(slots_.begin(), slots_.end(),
                       [object](const auto& s) { return !s->removed && s->object.get() == object; });
}

void Juggler::removeIf(const std::function<bool(IAnimatable&)>& predicate) {
    std::erase_if(slots_, [&](const auto& s) {
        if (s->removed || !predicate(*s->object)) return false;
        // The mark reaches a pass under way, which walks its own copy of the list and would
        // otherwise still run the object.
        s->removed = true;
        dropped_.push_back(s);
        return true;
    });
    recycleSlots();
}

void Juggler::purge() {
    // Marked before the list is cleared, so a pass under way skips whatever it has not run yet.
    for (auto& s : slots_) s->removed = true;
    dropped_.insert(dropped_.end(), slots_.begin(), slots_.end());
    slots_.clear();
    recycleSlots();
}

std::shared_ptr<DelayedCall> Juggler::delayCall(std::function<void()> call, double delaySeconds) {
    auto dc = pooledCall(std::move(call), delaySeconds, 1);
    add(dc);
    return dc;
}

// Fills the pools ahead of time. The calls are made with a repeat count of 0, so they are idle
// until pooledCall arms them.
void Juggler::reserve(std::size_t objects, std::size_t calls) {
    slots_.reserve(objects);
    advancing_.reserve(objects);
    dropped_.reserve(objects);
    spareSlots_.reserve(objects);
    while (spareSlots_.size() < objects) spareSlots_.push_back(std::make_shared<Slot>());
    calls_.reserve(calls);
    while (calls_.size() < calls) calls_.push_back(std::make_shared<DelayedCall>(nullptr, 0.0, 0));
}

std::shared_ptr<DelayedCall> Juggler::pooledCall(std::function<void()> call, double delaySeconds, int repeatCount) {
    for (auto& spare : calls_) {
        // A finished call becomes free only when its caller has let go of the returned pointer
        // too; rearming it earlier would change a call somebody still refers to.
        if (spare.use_count() > 1) continue;  // on the clock, or a caller still holds it
        spare->rearm(std::move(call), delaySeconds, repeatCount);
        return spare;
    }
    return calls_.emplace_back(std::make_shared<DelayedCall>(std::move(call), delaySeconds, repeatCount));
}

std::shared_ptr<DelayedCall> Juggler::repeatCall(std::function<void()> call, double intervalSeconds, int repeatCount) {
    // Zero or less means repeating without end, which advanceTime knows as a negative count; 3
    // means three calls.
    auto dc = pooledCall(std::move(call), intervalSeconds, repeatCount > 0 ? repeatCount : -1);
    add(dc);
    return dc;
}

std::shared_ptr<Tween> Juggler::tween(TweenTarget target, double time, const std::string& transition) {
    auto t = std::make_shared<Tween>(std::move(target), time, transition);
    add(t);
    return t;
}

std::shared_ptr<Tween> Juggler::tween(TweenTarget target, double time, Transition transition) {
    auto t = std::make_shared<Tween>(std::move(target), time, std::move(transition));
    add(t);
    return t;
}

namespace {

// The tween in the object when it is one of the target's; the identity alone decides, so that tweens of
// a target that is already gone are found too.
Tween* tweenOf(IAnimatable& object, const void* identity) {
    auto* t = dynamic_cast<Tween*>(&object);
    return t && identity && t->target().identity() == identity ? t : nullptr;
}

}  // namespace

void Juggler::removeTweens(const TweenTarget& target) {
    const void* identity = target.identity();
    removeIf([identity](IAnimatable& a) {
        auto* t = tweenOf(a, identity);
        // Stopped as well as taken off, since callers of tween() may still hold the pointer. A
        // null identity matches nothing.
        if (t) t->stop();
        return t != nullptr;
    });
}

void Juggler::removeTweens(const TweenTarget& target, const std::string& property) {
    const void* identity = target.identity();
    removeIf([identity, &property](IAnimatable& a) {
        auto* t = tweenOf(a, identity);
        if (!t || !t->animates(property)) return false;
        t->stop();
        return true;
    });
}

bool Juggler::containsTweens(const TweenTarget& target) const { return !tweensOf(target).empty(); }

std::vector<std::shared_ptr<Tween>> Juggler::tweensOf(const TweenTarget& target) const {
    std::vector<std::shared_ptr<Tween>> out;
    for (const auto& s : slots_) {
        if (s->removed || !tweenOf(*s->object, target.identity())) continue;
        auto t = std::static_pointer_cast<Tween>(s->object);
        // Stricter than removeTweens, which also takes finished tweens and those whose target is
        // gone.
        if (!t->isFinished() && t->target().alive()) out.push_back(std::move(t));
    }
    return out;
}

std::size_t Juggler::size() const { return slots_.size(); }

void Juggler::advanceTime(double seconds) {
    elapsed_ += seconds;
    std::vector<std::shared_ptr<Slot>> nested;
    struct Advancing {  // releases the slots (keeping the storage), also when an object throws
        std::vector<std::shared_ptr<Slot>>& slots;
        bool* flag;
        Juggler& juggler;
        ~Advancing() {
            slots.clear();
            // Only the outermost pass clears the flag and recycles; a nested one has a null flag.
            if (flag == nullptr) return;
            *flag = false;
            juggler.recycleSlots();
        }
    } advancing{inAdvance_ ? nested : advancing_, inAdvance_ ? nullptr : &inAdvance_, *this};
    inAdvance_ = true;
    // Objects added from here on are not in the copy and first run in the next pass.
    advancing.slots.assign(slots_.begin(), slots_.end());
    for (const auto& s : advancing.slots) {
        if (s->removed) continue;
        auto keep = s->object;  // the object may remove itself from the juggler while it runs
        keep->advanceTime(seconds);
    }
    std::vector<std::shared_ptr<IAnimatable>> successors;
    std::erase_if(slots_, [this, &successors](const auto& s) {
        if (s->removed) return true;
        if (s->object->isFinished()) {
            s->removed = true;
            dropped_.push_back(s);
            if (auto* t = dynamic_cast<Tween*>(s->object.get()); t && t->isComplete() && t->nextTween()) {
                // Collected first and added after the sweep, because add appends to slots_ while
                // erase_if is still going over it.
                successors.push_back(t->nextTween());
            }
            return true;
        }
        return false;
    });
    for (auto& next : successors) add(std::move(next));
}

}  // namespace quorvale::platform
