#include "platform/Juggler.hpp"

#include <algorithm>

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

std::size_t Juggler::size() const { return slots_.size(); }

void Juggler::advanceTime(double seconds) {
    elapsed_ += seconds;
    auto snapshot = slots_;
    for (const auto& s : snapshot) {
        if (s->removed) continue;
        auto keep = s->object;  // the object may remove itself from the juggler while it runs
        keep->advanceTime(seconds);
    }
    std::erase_if(slots_, [](const auto& s) {
        if (s->removed) return true;
        if (s->object->isFinished()) {
            s->removed = true;
            return true;
        }
        return false;
    });
}

}  // namespace quorvale::platform
