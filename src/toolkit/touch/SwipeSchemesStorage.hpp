#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/touch/SchemeData.hpp"

namespace pugi {
class xml_node;
}

namespace quorvale {

// The swipe-scheme catalogue. The catalogue itself (id → scheme) is one for the whole application:
// every successful deserialize, by any instance, installs a new one, and every instance reads the
// current one. The reference density dpi belongs to the instance.
//
// Configuration faults never throw and never leave an unusable density in force:
//  - no `swipes` element, or a `dpi` that is missing, not a number or not above 0: the instance has
//    no density (hasDpi() false) and the current catalogue stays as it was;
//  - a `swipe` whose scheme is malformed (see SchemeData) is left out of the new catalogue, so an
//    earlier scheme of the same id stays.
// Each fault is described in the answer of deserialize and reported once per run to the diagnostic
// log and the standard error stream, prefixed "[Gestures]".
class SwipeSchemesStorage {
public:
    // Reads the `swipes` element. Answers the faults found (empty when none).
    std::vector<std::string> deserialize(const pugi::xml_node& swipes);

    // The scheme of that id in the current catalogue, or nullptr (none read yet, or no such id).
    const SchemeData* getScheme(const std::string& id) const;

    // The reference density this instance read; 0 when it has none.
    double dpi() const { return dpi_; }
    bool hasDpi() const { return dpi_ > 0.0; }

    // Drops the application's catalogue and forgets which faults were reported (tests).
    static void resetCatalogue();

private:
    using Catalogue = std::map<std::string, SchemeData>;
    static std::shared_ptr<const Catalogue>& current();

    double dpi_ = 0.0;
};

}  // namespace quorvale
