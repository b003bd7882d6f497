/*
 * Orders modules by repeatedly taking out those that wait for nothing and striking their names
 * from the lists of the rest. awaited_ holds what each module still waits for; addModuleDependency
 * fills it and solve empties it.
 */
#include "online/modules/ModuleDependencySolver.hpp"

#include <algorithm>

#include "online/modules/ModuleErrors.hpp"

namespace quorvale {

void ModuleDependencySolver::addModuleDependency(const std::string& dependentModuleName,
                                                 const std::vector<std::string>& baseModulesNames) {
    // A module without dependencies needs an entry too, or it would be absent from the order.
    if (awaited_.get(dependentModuleName) == nullptr) awaited_.put(dependentModuleName, {});
    std::vector<std::string>& names = *awaited_.get(dependentModuleName);
    for (const std::string& name : baseModulesNames) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
}

std::vector<std::string> ModuleDependencySolver::solve() {
    std::vector<std::string> order;
    for (;;) {
        // Names are collected first and removed afterwards, since removing shifts the positions
        // being walked. With A free, B needing A, and C needing A and B, the passes give A, then
        // B, then C.
        std::vector<std::string> free;
        for (std::size_t i = 0; i < awaited_.getKeysCount(); ++i) {
            if (awaited_.getValueAt(i).empty()) free.push_back(awaited_.getKeyAt(i));
        }
        if (free.empty()) break;
        for (const std::string& name : free) {
            awaited_.remove(name);
            order.push_back(name);
        }
        for (std::size_t i = 0; i < awaited_.getKeysCount(); ++i) {
            std::vector<std::string>& names = *awaited_.get(awaited_.getKeyAt(i));
            std::erase_if(
                names, [&free](const std::string& n) { return std::find(free.begin(), free.end(), n) != free.end(); });
        }
    }
    // What remains is in a cycle or waits, directly or not, for a name that never became free.
    if (awaited_.getKeysCount() != 0) {
        std::string left;
        for (std::size_t i = 0; i < awaited_.getKeysCount(); ++i) left += (i == 0 ? "" : ",") + awaited_.getKeyAt(i);
        awaited_.clear();
        throw CyclicModuleDependencyError("Problem in following modules: " + left);
    }
    return order;
}

}  // namespace quorvale
