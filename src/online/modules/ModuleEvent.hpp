#pragma once

#include <string>

namespace quorvale {

class IModule;

// A module reports the end of its initialisation, carrying itself (ModuleEventData).
struct ModuleEvent {
    static inline const std::string EVENT_MODULE_INITIALIZED = "event.modules.moduleInitialized";
};

struct ModuleEventData {
    IModule* module = nullptr;
};

// Every module of the container is initialised (no data).
struct ApplicationContextEvent {
    static inline const std::string EVENT_CONTEXT_INITIALIZED = "event.appContext.initialized";
};

}  // namespace quorvale
