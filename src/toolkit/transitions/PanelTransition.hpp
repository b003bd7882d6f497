#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace quorvale {

namespace platform {
class DisplayObject;
class Juggler;
}  // namespace platform

class KivPanel;

// The parts of a screen that a transition moves, by key ("CLOSE_BUTTON_OBJECT", "BACK_OBJECT", ...).
using PanelObjects = std::map<std::string, std::shared_ptr<platform::DisplayObject>>;

// The base of every screen transition. start() keeps the completion function; a subclass calls it
// (once, through finish()) when it ends. A destroyed transition moves nothing further and never calls
// its completion.
//
// Make transitions with create<T>(...): the constructor stores the arguments, create() then runs the
// preparation (prepare()), so a subclass's hooks run with its own fields set.
class PanelTransition : public std::enable_shared_from_this<PanelTransition> {
public:
    using Callback = std::function<void()>;

    explicit PanelTransition(KivPanel* panel);
    virtual ~PanelTransition() = default;
    PanelTransition(const PanelTransition&) = delete;
    PanelTransition& operator=(const PanelTransition&) = delete;

    template <class T, class... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        auto transition = std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<PanelTransition*>(transition.get())->runPreparation();
        return transition;
    }

    virtual void start(Callback callBack);
    virtual void destroy();

    KivPanel* panel() const { return panel_; }
    bool hasCallback() const { return static_cast<bool>(callback_); }

protected:
    // The second construction step (empty here).
    virtual void prepare() {}
    // Calls the completion function at most once, and drops it.
    void finish();
    // Stops every running tween of every part.
    static void stopTweensOf(const PanelObjects& objects);
    static platform::Juggler& juggler();
    // A call that reaches this transition only while it is alive.
    template <class T>
    std::function<void()> later(void (T::*method)()) {
        std::weak_ptr<PanelTransition> weak = weak_from_this();
        return [weak, method] {
            if (auto self = weak.lock()) (static_cast<T*>(self.get())->*method)();
        };
    }

    KivPanel* panel_;
    Callback callback_;

    // Runs prepare() once (create() does; start() makes sure of it for a transition made without create()).
    void runPreparation();

private:
    bool prepared_ = false;
};

}  // namespace quorvale
