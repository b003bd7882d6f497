#pragma once

#include <functional>
#include <memory>

#include "app/api/IDestroyable.hpp"

namespace quorvale {

namespace platform {
class DisplayObject;
}

// What the screen stack needs from the store screens, which live above the toolkit. Main fills these
// in with the real classes when it creates the stack; an empty hook means:
// - makeStorePanelsController: the controller created with the stack (it subscribes to the store's
//   purchase events); empty: the stack has no controller.
// - isInAppStorePanel: whether a pop-up is the coin store (by class); empty: nothing is.
// - makeNetConnectionPanel: a new no-connection screen; empty: the coin store closes with none.
struct StorePanels {
    std::function<std::unique_ptr<IDestroyable>()> makeStorePanelsController;
    std::function<bool(const platform::DisplayObject&)> isInAppStorePanel;
    std::function<std::shared_ptr<platform::DisplayObject>()> makeNetConnectionPanel;
};

}  // namespace quorvale
