#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "progress/requirements/IRequirement.hpp"

namespace quorvale {

class IStore;

// The rules over one floor's requirement list that the floor and its tile use: the requirement by key,
// the stars still missing, the price of buying the floor, and the check made when the list loads.
class FloorRequirements {
public:
    // The first requirement whose options key equals key, or none.
    static std::shared_ptr<IRequirement> getRequirementByKey(const RequirementList& requirements,
                                                             const std::string& key);
    // The "stars" quantities of the non-"level" requirements minus the owned stars, at least 0.
    static std::int32_t needStarsCount(const RequirementList& requirements);
    // The soft-coin price of buying the floor: the unlock key's price plus the missing stars at the
    // store's per-star price; 0 for the first term when the purchase is not offered. -1 when a price the
    // sum needs is missing from the store, so a missing unit can never lower the price.
    static std::int32_t unlockPrice(const IStore& store, const std::string& unlockKey, bool offered,
                                    const RequirementList& requirements);
    // The surcharge a floor purchase passes as its additional price: the missing stars at the per-star
    // price; -1 when stars are missing and the store has no per-star price.
    static double starsSurcharge(const IStore& store, const RequirementList& requirements);
    // Requirements that no player can ever meet (a "level" requirement asking a quantity, a quantity of
    // an empty key), one text each naming `where`; each is also reported as a warning.
    static std::vector<std::string> neverMet(const RequirementList& requirements, const std::string& where);
    // The floors list as it loads: every `Floor`'s requirements read (unreadable ones skipped with a
    // warning) and checked by neverMet. The texts of every requirement that can never be met.
    static std::vector<std::string> checkFloorsList(const pugi::xml_node& floorsRoot);
};

}  // namespace quorvale
