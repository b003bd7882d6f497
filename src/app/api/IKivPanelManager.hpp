#pragma once

#include <functional>
#include <memory>

namespace quorvale {

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace platform

// The screen (pop-up) stack: push a screen instance (modal, over a dimming overlay whose touch closes
// the top screen), remove it, find screens by class, the top screen. The device back key goes to the
// top screen first.
//
// "By class" is a predicate over the pop-up; getPopUpByClass<T>() and removePopUpByClass<T>() wrap it
// with dynamic_cast.
class IKivPanelManager {
public:
    using DisplayObjectPtr = std::shared_ptr<platform::DisplayObject>;
    using OverlayFactory = std::function<DisplayObjectPtr()>;
    using PopUpPredicate = std::function<bool(const platform::DisplayObject&)>;

    virtual ~IKivPanelManager() = default;

    // A new solid black rectangle, 100 by 100, at alpha 0.5, whose touch asks the top screen to close.
    virtual DisplayObjectPtr defaultOverlayFactory() = 0;

    // The container that receives pop-ups (none: the stage). Setting it moves the existing pop-ups,
    // each over its own overlay, and listens to the device back key from then on.
    virtual std::shared_ptr<platform::DisplayObjectContainer> root() const = 0;
    virtual void setRoot(std::shared_ptr<platform::DisplayObjectContainer> root) = 0;

    // Pushes the pop-up on top. A screen starts its life inside this call: one with nothing to load
    // has been built, and its opening started, when the call returns.
    virtual void addPopUp(DisplayObjectPtr popUp, bool isModal = true, bool isCentered = false,
                          OverlayFactory customOverlayFactory = {}) = 0;
    // Takes the pop-up off the stack and off the display list; its overlay goes on the next frame.
    // Disposal, when asked for, happens at the end of the loop turn, so a screen can remove itself
    // from inside its own callbacks. std::invalid_argument "Display object is not a pop-up." for an
    // object that is not on the stack (nothing changes then).
    virtual void removePopUp(const platform::DisplayObject* popUp, bool dispose = false) = 0;
    void removePopUp(const DisplayObjectPtr& popUp, bool dispose = false) { removePopUp(popUp.get(), dispose); }

    virtual bool isPopUp(const platform::DisplayObject* popUp) const = 0;
    // On the stack and its last element; false for an empty stack.
    virtual bool isTopLevelPopUp(const platform::DisplayObject* popUp) const = 0;
    // Centres the pop-up on the stage.
    virtual void centerPopUp(platform::DisplayObject& popUp) = 0;

    // Every pop-up that matches is removed and disposed, without a close sequence and without an event.
    virtual void removePopUpWhere(const PopUpPredicate& matches) = 0;
    // The first pop-up from the bottom that matches, or nullptr.
    virtual DisplayObjectPtr getPopUpWhere(const PopUpPredicate& matches) const = 0;
    // The top pop-up, or nullptr for an empty stack.
    virtual DisplayObjectPtr getTopPanel() const = 0;

    template <class T>
    void removePopUpByClass() {
        removePopUpWhere([](const platform::DisplayObject& o) { return dynamic_cast<const T*>(&o) != nullptr; });
    }
    template <class T>
    std::shared_ptr<T> getPopUpByClass() const {
        return std::dynamic_pointer_cast<T>(
            getPopUpWhere([](const platform::DisplayObject& o) { return dynamic_cast<const T*>(&o) != nullptr; }));
    }
};

}  // namespace quorvale
