/*
 * Keeps the completion callback of a screen transition, runs its preparation once before the first
 * start, and gives subclasses finish() and tween helpers.
 */
#include "toolkit/transitions/PanelTransition.hpp"

#include "platform/Juggler.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/DisplayObject.hpp"

namespace quorvale {

PanelTransition::PanelTransition(KivPanel* panel) : panel_(panel) {}

void PanelTransition::runPreparation() {
    if (prepared_) return;
    // Set before the call, so a prepare() that leads back here does not run twice.
    prepared_ = true;
    prepare();
}

void PanelTransition::start(Callback callBack) {
    runPreparation();
    callback_ = std::move(callBack);
}

void PanelTransition::destroy() { callback_ = nullptr; }

void PanelTransition::finish() {
    // The callback is taken out before it runs, so a nested finish() or destroy() inside it cannot
    // call it again.
    Callback call = std::move(callback_);
    callback_ = nullptr;
    if (call) call();
}

void PanelTransition::stopTweensOf(const PanelObjects& objects) {
    platform::Runtime* runtime = platform::Runtime::current();
    if (runtime == nullptr) return;
    for (const auto& [key, object] : objects) {
        if (object) runtime->juggler().removeTweens(object);
    }
}

platform::Juggler& PanelTransition::juggler() { return platform::Runtime::get().juggler(); }

}  // namespace quorvale
