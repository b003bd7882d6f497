#include "platform/Juggler.hpp"

#include <algorithm>

#include "platform/Tween.hpp"

namespace quorvale::platform {

DelayedCall::DelayedCall(std::function<void()> call, double delaySeconds, int repeatCount)
    : call_(std::move(call)), delay_(std::max(0.0, delaySeconds)), repeatCount_(repeatCount) {}

void DelayedCall::advanceTime(double seconds) {
    if (repeatCount_ == 0) return;
    elapsed_ += seconds;
    while (repeatCount_ != 0 && elapsed_ >= delay_) {
        elapsed_ -= delay_;
        if (repeatCount_ > 0) --repeatCount_;
        auto call = call_;
        if (call) call();
        if (delay_ <= 0.0) break;
    }
}

void Juggler::add(std::shared_ptr<IAnimatable> object) {
    if (!object || contains(object.get())) return;
    slots_.push_back(std::make_shared<Slot>(Slot{std::move(object)}));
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
        s->removed = true;
        return true;
    });
}

void Juggler::purge() {
    for (auto& s : slots_) s->removed = true;
    slots_.clear();
}

std::shared_ptr<DelayedCall> Juggler::delayCall(std::function<void()> call, double delaySeconds) {
    auto dc = std::make_shared<DelayedCall>(std::move(call), delaySeconds);
    add(dc);
    return dc;
}

std::shared_ptr<DelayedCall> Juggler::repeatCall(std::function<void()> call, double intervalSeconds,
                                                 int repeatCount) {
    auto dc = std::make_shared<DelayedCall>(std::move(call), intervalSeconds, repeatCount > 0 ? repeatCount : -1);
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
        ~Advancing() {
            slots.clear();
            if (flag != nullptr) *flag = false;
        }
    } advancing{inAdvance_ ? nested : advancing_, inAdvance_ ? nullptr : &inAdvance_};
    inAdvance_ = true;
    advancing.slots.assign(slots_.begin(), slots_.end());
    for (const auto& s : advancing.slots) {
        if (s->removed) continue;
        auto keep = s->object;  // the object may remove itself from the juggler while it runs
        keep->advanceTime(seconds);
    }
    std::vector<std::shared_ptr<IAnimatable>> successors;
    std::erase_if(slots_, [&successors](const auto& s) {
        if (s->removed) return true;
        if (s->object->isFinished()) {
            s->removed = true;
            if (auto* t = dynamic_cast<Tween*>(s->object.get()); t && t->isComplete() && t->nextTween()) {
                successors.push_back(t->nextTween());
            }
            return true;
        }
        return false;
    });
    for (auto& next : successors) add(std::move(next));
}

}  // namespace quorvale::platform
