/*
 * Works out what a floor's requirement list still costs and finds requirements that cannot be met.
 * The price runs through one chain: unlockPrice adds starsSurcharge, which multiplies
 * needStarsCount by the store's per-star price, and -1 travels up that chain as the sign of a
 * missing price. The load check reads each floor's list through Requirement and hands it to
 * neverMet, which logs and returns its findings and leaves the list as it is.
 */
#include "progress/requirements/FloorRequirements.hpp"

#include <algorithm>

#include "app/api/IStore.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "progress/ConfigXml.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/requirements/Requirement.hpp"

namespace quorvale {

std::shared_ptr<IRequirement> FloorRequirements::getRequirementByKey(const RequirementList& requirements,
                                                                     const std::string& key) {
    for (const auto& requirement : requirements)
        if (Requirement::keyOf(*requirement) == key) return requirement;
    return nullptr;
}

std::int32_t FloorRequirements::needStarsCount(const RequirementList& requirements) {
    // Summed in 64 bits, since several quantities near the 32-bit limit would overflow before the
    // owned stars come off. Requirements of 30 and 20 stars with 35 owned leave 15; with 60 owned
    // the clamp turns -10 into 0.
    std::int64_t needed = 0;
    for (const auto& requirement : requirements) {
        if (requirement->type() != Requirement::TYPE_LEVEL && Requirement::keyOf(*requirement) == CatalogItemKey::STARS)
            needed += Requirement::quantityOf(*requirement);
    }
    IUserInventory* inventory = CommonManager::instance().inventory();
    // Without an inventory nothing is subtracted, so the whole sum counts as missing.
    if (inventory != nullptr) needed -= inventory->getQuantity(CatalogItemKey::STARS);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(needed, 0, INT32_MAX));
}

double FloorRequirements::starsSurcharge(const IStore& store, const RequirementList& requirements) {
    std::int32_t missing = needStarsCount(requirements);
    // Returning before the lookup lets a floor with no missing stars be priced even when the store
    // has no per-star price.
    if (missing == 0) return 0;
    std::int32_t perStar = store.getCost(CatalogItemKey::FLOOR_UNLOCK_STAR_COST, CatalogItemKey::CURRENCY_SOFT);
    // The product is taken in double, so a large count cannot overflow 32 bits: 15 missing stars
    // at 200 give 3000.
    return perStar < 0 ? -1 : static_cast<double>(missing) * perStar;
}

std::int32_t FloorRequirements::unlockPrice(const IStore& store, const std::string& unlockKey, bool offered,
                                            const RequirementList& requirements) {
    std::int64_t price = 0;
    if (offered) {
        std::int32_t unit = store.getCost(unlockKey, CatalogItemKey::CURRENCY_SOFT);
        if (unit < 0) return -1;
        price = unit;
    }
    double surcharge = starsSurcharge(store, requirements);
    if (surcharge < 0) return -1;
    // A unit price of 5000 and a surcharge of 3000 give 8000, or 3000 when the purchase is not
    // offered. The cap comes before the cast, because casting a double beyond the 32-bit range is
    // undefined.
    return static_cast<std::int32_t>(std::min<double>(static_cast<double>(price) + surcharge, INT32_MAX));
}

std::vector<std::string> FloorRequirements::neverMet(const RequirementList& requirements, const std::string& where) {
    std::vector<std::string> issues;
    for (const auto& requirement : requirements) {
        std::string key = Requirement::keyOf(*requirement);
        std::int32_t quantity = Requirement::quantityOf(*requirement);
        // The level case is tested first, so a level requirement with both an empty key and a
        // quantity is reported once. Quantities of 0 or less pass both tests.
        if (requirement->type() == Requirement::TYPE_LEVEL && quantity > 0)
            issues.push_back(where + ": the requirement on level \"" + key + "\" asks a quantity of " +
                             std::to_string(quantity) + ", which no finished level can ever give");
        else if (key.empty() && quantity > 0)
            issues.push_back(where + ": a requirement names no key and asks a quantity of " + std::to_string(quantity));
    }
    for (const std::string& issue : issues) Trace::warning(issue);
    return issues;
}

std::vector<std::string> FloorRequirements::checkFloorsList(const pugi::xml_node& floorsRoot) {
    pugi::xml_node root = rootElement(floorsRoot);
    std::vector<std::string> issues;
    for (pugi::xml_node floor : root.children("Floor")) {
        std::string where = std::string("floor \"") + floor.attribute("id").value() + "\"";
        // A requirement that readList skips never reaches neverMet, so it shows up in the log but
        // not in the returned texts. A floor without a Requirements element gives an empty list
        // and no issues.
        auto found = neverMet(Requirement::readList(floor.child("Requirements"), where), where);
        issues.insert(issues.end(), found.begin(), found.end());
    }
    return issues;
}

}  // namespace quorvale
