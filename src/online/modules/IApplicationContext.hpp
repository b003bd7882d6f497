#pragma once

#include <any>
#include <memory>
#include <string>

#include "online/modules/IModule.hpp"
#include "platform/EventDispatcher.hpp"

namespace quorvale {

// The clients' face of the module container. Add the modules, call initialize once, then ask for
// realizations once "event.appContext.initialized" has come (within initialize itself when every
// module reports from its own initialize call).
//
// An interface is found by its key: a realisable interface declares
// `static inline const std::string INTERFACE_KEY` holding its qualified type name, and its modules list
// that same key.
class IApplicationContext : public platform::EventDispatcher {
public:
    ~IApplicationContext() override = default;
    virtual void addModule(std::shared_ptr<IModule> module) = 0;
    virtual void initialize(const ModuleParams& params) = 0;
    // True from the call of initialize on, also while modules are still initialising and after
    // initialize raised an error.
    virtual bool isInitialized() const = 0;
    virtual IModule* getModule(const std::string& name) const = 0;
    virtual std::any getRealizationByName(const std::string& fullyQualifiedName) const = 0;
    virtual void destroy() = 0;

    // The realization of the interface T, or nullptr.
    template <class T>
    T* getRealization() const {
        std::any realization = getRealizationByName(T::INTERFACE_KEY);
        T** object = std::any_cast<T*>(&realization);
        return object != nullptr ? *object : nullptr;
    }
};

}  // namespace quorvale
