/*
 * Fills the setup's maker slots with functions that each build a new service and hand over its
 * ownership; no service is created until a slot is called.
 */
#include "progress/ProgressServices.hpp"

#include "app/main/Main.hpp"
#include "progress/config/ConfigsManager.hpp"
#include "progress/floors/FloorsManager.hpp"
#include "progress/inventory/UserInventory.hpp"
#include "progress/rage/RageManager.hpp"
#include "progress/store/Store.hpp"
#include "progress/userdata/UserData.hpp"

namespace quorvale {

void setProgressServices(MainSetup& setup) {
    setup.createInventory = [] { return std::make_unique<UserInventory>(); };
    // The one maker here that takes an argument: the caller passes in the inventory the store is
    // built on, as a plain pointer.
    setup.createStore = [](IUserInventory* inventory) { return std::make_unique<Store>(inventory); };
    setup.createUser = [] { return std::make_unique<UserData>(); };
    setup.createRageManager = [] { return std::make_unique<RageManager>(); };
    setup.createConfigsManager = [] { return std::make_unique<ConfigsManager>(); };
    setup.createFloorsManager = [] { return std::make_unique<FloorsManager>(); };
}

}  // namespace quorvale
