#pragma once

#include <string>
#include <vector>

#include "online/modules/IModuleInfo.hpp"

namespace quorvale {

// A module's name (given), version (set by subclasses), state and dependencies (none at first).
class BaseModuleInfo : public IModuleInfo {
public:
    explicit BaseModuleInfo(std::string name) : name_(std::move(name)) {}

    const std::string& getName() const override { return name_; }
    const std::string& getVersion() const override { return version_; }
    ModuleState& getModuleState() override { return state_; }
    const std::vector<std::string>& getDependencies() const override { return dependencies_; }

protected:
    void setVersion(std::string version) { version_ = std::move(version); }
    // Appends the name unless it is listed already.
    void addDependency(const std::string& moduleName);

private:
    std::string name_;
    std::string version_;
    ModuleState state_;
    std::vector<std::string> dependencies_;
};

}  // namespace quorvale
