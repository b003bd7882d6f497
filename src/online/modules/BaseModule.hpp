#pragma once

#include <memory>

#include "online/modules/IModule.hpp"

namespace quorvale {

// A module that does nothing: subclasses give it its info, append their interface keys, realise
// them, and call handleModuleInitialization() when their initialisation is complete.
class BaseModule : public IModule {
public:
    explicit BaseModule(std::unique_ptr<IModuleInfo> info) : info_(std::move(info)) {}

    void initialize(IApplicationContext&, const ModuleParams&) override {}
    IModuleInfo* getModuleInfo() override { return info_.get(); }
    const std::vector<std::string>& getInterfaces() const override { return interfaces_; }
    std::any getRealization(const std::string&) override { return {}; }
    void destroy() override {}

protected:
    void addInterface(std::string key) { interfaces_.push_back(std::move(key)); }
    // Sends "event.modules.moduleInitialized" with this module.
    void handleModuleInitialization();

private:
    std::unique_ptr<IModuleInfo> info_;
    std::vector<std::string> interfaces_;
};

}  // namespace quorvale
