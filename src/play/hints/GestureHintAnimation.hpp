#pragma once

#include <memory>
#include <utility>

#include "platform/display/Sprite.hpp"

namespace quorvale {

namespace engine {
struct FueStepData;
}

// One first-use hint animation. Made in two steps so that the hooks reach the subclass: make() builds
// the object, then runs create() and align(). Everything but create() and destroy() does nothing here.
// Timers, tweens and movie requests an animation makes are withdrawn by its destroy().
class GestureHintAnimation : public platform::Sprite {
public:
    template <class T, class... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        auto animation = std::make_shared<T>(std::forward<Args>(args)...);
        animation->create();
        animation->align();
        return animation;
    }

    ~GestureHintAnimation() override = default;

    virtual void create() {}
    virtual void initialize() {}
    virtual void align() {}
    virtual void start() {}
    virtual void stop() {}
    virtual void startWithParams(const engine::FueStepData&) {}
    // Removes and disposes the children. Every later call does nothing.
    virtual void destroy();
    virtual void setPause(bool) {}

    bool destroyed() const { return destroyed_; }

protected:
    GestureHintAnimation() = default;

private:
    bool destroyed_ = false;
};

}  // namespace quorvale
