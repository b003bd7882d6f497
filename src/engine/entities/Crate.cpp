/*
 * Draws at random which weapon a crate holds from the comma-separated list in its level
 * parameters.
 */
#include "engine/entities/Crate.hpp"

#include "engine/core/Numbers.hpp"
#include "engine/core/Random.hpp"

namespace quorvale::engine {

void Crate::parseParams(const pugi::xml_node& params, double) {
    // Without parameters nothing is drawn from the random source and the key stays unchanged.
    if (!params) return;
    const auto keys = split(params.attribute("swords").value(), ',');
    swordSKU_ = std::string(keys[random_.index(static_cast<int>(keys.size()))]);
}

}  // namespace quorvale::engine
