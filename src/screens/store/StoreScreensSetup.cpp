/*
 * Fills the toolkit's store hooks with a factory and a type test, so the toolkit need not know the
 * store screens' classes.
 */
#include "screens/store/StoreScreensSetup.hpp"

#include "screens/store/InAppStorePanel.hpp"
#include "screens/store/StorePanelsController.hpp"

namespace quorvale {

StorePanels storePanelHooks() {
    StorePanels hooks;
    hooks.makeStorePanelsController = [] { return std::make_unique<StorePanelsController>(); };
    hooks.isInAppStorePanel = [](const platform::DisplayObject& o) {
        return dynamic_cast<const InAppStorePanel*>(&o) != nullptr;
    };
    return hooks;
}

}  // namespace quorvale
