#pragma once

#include <any>
#include <string>
#include <utility>

namespace quorvale::platform {

class EventDispatcher;

// One event: a type string, the object that sent it, a bubbles flag and a free-form payload.
// The payload is a small struct named after what it carries (RatioData{ratio}, ...), or
// nlohmann::json for JSON-shaped data.
//
// Making an event may allocate: a type longer than a short string, or a payload larger than a pointer,
// goes on the heap. An event sent every frame or tick is therefore made once and sent again:
//
//   Event tick_{"engine.updateTimedWeapon", false, WeaponTickData{}};   // a member, made once
//   tick_.rearm();
//   tick_.dataAs<WeaponTickData>()->seconds = passed;                  // the payload, changed in place
//   dispatcher.dispatchEvent(tick_);                                    // no allocation
class Event {
public:
    Event() = default;
    explicit Event(std::string type, bool bubbles = false, std::any data = {})
        : type_(std::move(type)), bubbles_(bubbles), data_(std::move(data)) {}

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    const std::any& data() const { return data_; }
    std::any& data() { return data_; }

    // The payload as T, or nullptr when it holds something else (or nothing).
    template <class T>
    const T* dataAs() const {
        return std::any_cast<T>(&data_);
    }
    template <class T>
    T* dataAs() {
        return std::any_cast<T>(&data_);
    }

    // Makes a delivered event ready to be sent again: no target yet, propagation not stopped, default
    // not prevented. The type and the payload stay as they are.
    void rearm() {
        target_ = nullptr;
        currentTarget_ = nullptr;
        stopsPropagation_ = false;
        stopsImmediatePropagation_ = false;
        defaultPrevented_ = false;
    }

    // Gives a kept event another type, in the storage it has, keeping its payload and bubbles flag, and
    // makes it ready to be sent again.
    void retype(const std::string& type) {
        type_.assign(type);
        rearm();
    }

    // Makes the event over as a new one of this type, not bubbling and without payload, in the storage
    // it has: an event object kept for many sends allocates nothing once its longest type has fit.
    void reset(const std::string& type) {
        type_.assign(type);
        bubbles_ = false;
        data_.reset();
        rearm();
    }

    // The dispatcher that sent the event first, and the one delivering it now (they differ while bubbling).
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    void stopPropagation() { stopsPropagation_ = true; }
    void stopImmediatePropagation() {
        stopsPropagation_ = true;
        stopsImmediatePropagation_ = true;
    }
    bool stopsPropagation() const { return stopsPropagation_; }
    bool stopsImmediatePropagation() const { return stopsImmediatePropagation_; }

    // Cancellable default actions (the device back key): a listener may prevent it.
    void preventDefault() { defaultPrevented_ = true; }
    bool isDefaultPrevented() const { return defaultPrevented_; }

private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_ = false;
    std::any data_;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool stopsPropagation_ = false;
    bool stopsImmediatePropagation_ = false;
    bool defaultPrevented_ = false;
};

}  // namespace quorvale::platform
