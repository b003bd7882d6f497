/*
 * Keeps dependencies in the order they were first added; adding a name again changes nothing.
 */
#include "online/modules/BaseModuleInfo.hpp"

#include <algorithm>

namespace quorvale {

void BaseModuleInfo::addDependency(const std::string& moduleName) {
    if (std::find(dependencies_.begin(), dependencies_.end(), moduleName) == dependencies_.end())
        dependencies_.push_back(moduleName);
}

}  // namespace quorvale
