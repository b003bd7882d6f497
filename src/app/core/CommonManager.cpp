/*
 * Creates the registry on first use and holds the one setter that needs a complete type.
 */
#include "app/core/CommonManager.hpp"

#include "app/api/AdsManager.hpp"

namespace quorvale {

CommonManager& CommonManager::instance() {
    static CommonManager registry;
    return registry;
}

// The checked cast needs AdsManager's full definition, hence its place outside the header. Casting
// nullptr yields nullptr, so the slot can be cleared this way too.
void CommonManager::setChartboostManager(IAdsManager* value) { chartboostManager_ = dynamic_cast<AdsManager*>(value); }

}  // namespace quorvale
