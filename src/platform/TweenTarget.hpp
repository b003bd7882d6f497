#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/ITweenable.hpp"

namespace quorvale::platform {

// What a tween animates, and the identity by which an object's tweens are found and stopped.
//
// - From a std::shared_ptr (or std::weak_ptr): the tween watches the object's lifetime and finishes
//   silently once it is gone, never touching it again. When the object is an ITweenable, its properties
//   can be tweened by name.
// - From a raw pointer: an identity only, for tweens of plain fields (given as getter and setter) whose
//   owner stops its tweens before it goes away.
//
// The identity of a polymorphic object is the address of the whole object, so `this` inside any of its
// classes, a pointer to any of its bases and its shared_ptr all name the same tweens.
class TweenTarget {
public:
    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}

    template <class T>
    TweenTarget(const std::shared_ptr<T>& object) : identity_(identityOf(object.get())) {
        if (!object) return;
        watched_ = true;
        lifetime_ = object;
        if constexpr (std::is_convertible_v<T*, ITweenable*>) {
            tweenable_ = std::shared_ptr<ITweenable>(object);
            hasTweenable_ = true;
        } else if constexpr (std::is_polymorphic_v<T> && !std::is_const_v<T>) {
            if (auto t = std::dynamic_pointer_cast<ITweenable>(object)) {
                tweenable_ = t;
                hasTweenable_ = true;
            }
        }
    }

    // An expired weak_ptr gives a target that is already gone.
    template <class T>
    TweenTarget(const std::weak_ptr<T>& object) : TweenTarget(object.lock()) {
        watched_ = true;
    }

    template <class T>
    TweenTarget(const T* object) : identity_(identityOf(object)) {}

    // The address that identifies the object (nullptr for none).
    const void* identity() const { return identity_; }
    // False once a watched object is gone.
    bool alive() const { return !watched_ || !lifetime_.expired(); }
    // Whether properties can be tweened by name (the object is an ITweenable held by a smart pointer).
    bool isTweenable() const { return hasTweenable_; }
    // The ITweenable, or nullptr when there is none or it is gone.
    std::shared_ptr<ITweenable> lockTweenable() const { return tweenable_.lock(); }

    bool sameObject(const TweenTarget& other) const { return identity_ == other.identity_; }

    template <class T>
    static const void* identityOf(const T* object) {
        if (!object) return nullptr;
        if constexpr (std::is_polymorphic_v<T>) {
            return dynamic_cast<const void*>(object);
        } else {
            return object;
        }
    }

private:
    const void* identity_ = nullptr;
    std::weak_ptr<const void> lifetime_;
    std::weak_ptr<ITweenable> tweenable_;
    bool watched_ = false;
    bool hasTweenable_ = false;
};

}  // namespace quorvale::platform
