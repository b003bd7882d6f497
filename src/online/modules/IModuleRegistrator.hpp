#pragma once

#include <any>
#include <memory>
#include <string>

#include "online/modules/IModule.hpp"
#include "platform/EventDispatcher.hpp"

namespace quorvale {

// The container's engine: registers modules, initialises them in dependency order and collects their
// realizations. Sends "event.appContext.initialized" once every module is initialised.
class IModuleRegistrator : public platform::EventDispatcher {
public:
    ~IModuleRegistrator() override = default;
    // False for no module or a module without info; raises WrongStateError once started and
    // DuplicateModuleError for a name registered before.
    virtual bool addModule(std::shared_ptr<IModule> module) = 0;
    virtual IModule* getModule(const std::string& moduleName) const = 0;
    virtual void startInitialization(IApplicationContext& context, const ModuleParams& params) = 0;
    virtual bool isInitializationStarted() const = 0;
    virtual void destroy() = 0;
    // The object stored for that interface key, or an empty value.
    virtual std::any getRealization(const std::string& fullyQualifiedName) const = 0;
};

}  // namespace quorvale
