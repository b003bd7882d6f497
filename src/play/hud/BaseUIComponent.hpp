#pragma once

#include <memory>
#include <utility>

#include "platform/display/Sprite.hpp"

namespace quorvale {

// A small HUD building block. It is made in two steps so that the build hook reaches the subclass:
// the constructor keeps its arguments, make() then runs init(), which calls create(). align() is a
// layout hook that does nothing here; destroy() releases what create() built.
class BaseUIComponent : public platform::Sprite {
public:
    template <class T, class... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        component->init();
        return component;
    }

    ~BaseUIComponent() override = default;

    virtual void align() {}
    // Removes and disposes the children; the component may still be dropped afterwards.
    virtual void destroy();
    bool destroyed() const { return destroyed_; }

protected:
    BaseUIComponent() = default;
    // The build hook, run once by init().
    virtual void create() {}

private:
    void init();
    bool initialized_ = false;
    bool destroyed_ = false;
};

}  // namespace quorvale
