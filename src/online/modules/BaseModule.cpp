/*
 * Announces a module as ready, passing its own pointer in the event data.
 */
#include "online/modules/BaseModule.hpp"

#include "online/modules/ModuleEvent.hpp"

namespace quorvale {

void BaseModule::handleModuleInitialization() {
    dispatchEventWith(ModuleEvent::EVENT_MODULE_INITIALIZED, false, ModuleEventData{this});
}

}  // namespace quorvale
