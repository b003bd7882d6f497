#pragma once

#include <string>
#include <vector>

#include "online/modules/SimpleMap.hpp"

namespace quorvale {

// Orders modules so that each comes after the modules it depends on.
class ModuleDependencySolver {
public:
    // Adds the names to the set the module waits for (an empty set for a module without dependencies).
    void addModuleDependency(const std::string& dependentModuleName, const std::vector<std::string>& baseModulesNames);
    // The module names in passes: each pass takes, in registration order, every module that waits for
    // nothing more, and frees the modules waiting for them. Raises CyclicModuleDependencyError with the
    // modules left over. The solver consumes what it was given, so it orders once.
    std::vector<std::string> solve();

private:
    SimpleMap<std::vector<std::string>> awaited_;
};

}  // namespace quorvale
