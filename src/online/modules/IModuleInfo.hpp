#pragma once

#include <string>
#include <vector>

#include "online/modules/ModuleState.hpp"

namespace quorvale {

class IModuleInfo {
public:
    virtual ~IModuleInfo() = default;
    virtual const std::string& getName() const = 0;
    virtual const std::string& getVersion() const = 0;
    virtual ModuleState& getModuleState() = 0;
    // The names of the modules this one depends on.
    virtual const std::vector<std::string>& getDependencies() const = 0;
};

}  // namespace quorvale
