#pragma once

#include <string>

#include "progress/requirements/IRequirement.hpp"

namespace quorvale {

// May a floor open: its unlock key owned, or every requirement met (a "level" requirement also needs
// that level finished). Reads the registry's inventory.
class CheckFloorBehavior {
public:
    static bool check(const RequirementList& requirements, const std::string& purchaseKey = "");
};

// May a level open: every named level finished (its star record exists).
class CheckLevelBehavior {
public:
    static bool check(const RequirementList& requirements);
};

}  // namespace quorvale
