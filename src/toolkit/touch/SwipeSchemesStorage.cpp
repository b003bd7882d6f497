/*
 * Parses the swipe configuration into a map that is built aside and installed whole, so getScheme
 * reads either the previous catalogue or the finished new one. Faults are gathered during parsing,
 * returned in full, and logged through a set that holds back repeats. The catalogue and that set
 * are function-local statics, created on first use.
 */
#include "toolkit/touch/SwipeSchemesStorage.hpp"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <pugixml.hpp>
#include <set>

#include "app/utils/Log.hpp"

namespace quorvale {

namespace {

std::set<std::string>& reported() {
    static std::set<std::string> faults;
    return faults;
}

void reportOnce(const std::string& fault) {
    if (!reported().insert(fault).second) return;
    Log::add("[Gestures] " + fault);
    std::cerr << "[Gestures] " << fault << "\n";
}

}  // namespace

std::shared_ptr<const SwipeSchemesStorage::Catalogue>& SwipeSchemesStorage::current() {
    static std::shared_ptr<const Catalogue> catalogue;
    return catalogue;
}

void SwipeSchemesStorage::resetCatalogue() {
    current().reset();
    reported().clear();
}

std::vector<std::string> SwipeSchemesStorage::deserialize(const pugi::xml_node& swipes) {
    std::vector<std::string> faults;
    // Cleared first, so a failed second read also takes away the density of an earlier successful
    // one.
    dpi_ = 0.0;
    if (!swipes) {
        faults.emplace_back("the gestures configuration (gameConfig > gestures) has no swipes element; swipes are off");
    } else {
        const std::string text = swipes.attribute("dpi").as_string();
        char* end = nullptr;
        const double dpi = std::strtod(text.c_str(), &end);
        // strtod also accepts "inf" and "nan", hence the test for a finite value; "160px" fails
        // because text is left over.
        if (text.empty() || end == text.c_str() || *end != '\0' || !std::isfinite(dpi) || dpi <= 0.0) {
            faults.push_back("the swipes element needs a positive dpi (the reference screen density), found '" + text +
                             "'; swipes are off");
        } else {
            dpi_ = dpi;
            auto catalogue = std::make_shared<Catalogue>();
            for (pugi::xml_node swipe : swipes.children("swipe")) {
                SchemeData scheme;
                if (auto fault = scheme.deserialize(swipe)) {
                    faults.push_back(*fault + "; the scheme is left out");
                    continue;
                }
                // Copied before the scheme is moved from. When two entries share an id, the later
                // one wins.
                const std::string id = scheme.id();
                (*catalogue)[id] = std::move(scheme);
            }
            // Happens even when no scheme was accepted; an empty catalogue then replaces the old
            // one.
            current() = std::move(catalogue);
        }
    }
    for (const auto& fault : faults) reportOnce(fault);
    return faults;
}

// The pointer is good only until the next successful deserialize or resetCatalogue releases the
// map.
const SchemeData* SwipeSchemesStorage::getScheme(const std::string& id) const {
    const auto& catalogue = current();
    if (!catalogue) return nullptr;
    auto it = catalogue->find(id);
    return it == catalogue->end() ? nullptr : &it->second;
}

}  // namespace quorvale
