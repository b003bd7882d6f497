#pragma once

#include <memory>

#include "online/modules/IApplicationContext.hpp"
#include "online/modules/IModuleRegistrator.hpp"

namespace quorvale {

// The module container: forwards every operation to its registrator and passes the registrator's
// "event.appContext.initialized" on to its own listeners.
class ApplicationContext : public IApplicationContext {
public:
    ApplicationContext();
    ~ApplicationContext() override;

    void addModule(std::shared_ptr<IModule> module) override { registrator_->addModule(std::move(module)); }
    void initialize(const ModuleParams& params) override { registrator_->startInitialization(*this, params); }
    bool isInitialized() const override { return registrator_->isInitializationStarted(); }
    IModule* getModule(const std::string& name) const override { return registrator_->getModule(name); }
    std::any getRealizationByName(const std::string& fullyQualifiedName) const override {
        return registrator_->getRealization(fullyQualifiedName);
    }
    void destroy() override { registrator_->destroy(); }

private:
    std::unique_ptr<IModuleRegistrator> registrator_;
};

}  // namespace quorvale
