/*
 * Creates the registrator and relays its initialized event, so listeners subscribe to the context
 * alone.
 */
#include "online/modules/ApplicationContext.hpp"

#include "online/modules/DefaultModuleRegistrator.hpp"
#include "online/modules/ModuleEvent.hpp"

namespace quorvale {

ApplicationContext::ApplicationContext() : registrator_(std::make_unique<DefaultModuleRegistrator>()) {
    registrator_->addEventListener(ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED, this, [this](platform::Event&) {
        dispatchEventWith(ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED);
    });
}

// The relay captures this, so it is removed before the context's members are destroyed.
ApplicationContext::~ApplicationContext() { registrator_->removeAllListeners(this); }

}  // namespace quorvale
