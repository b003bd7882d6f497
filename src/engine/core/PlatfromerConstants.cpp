/*
 * Copies the application's two scale factors by value, so a level's constants don't follow later
 * changes; other members keep their defaults.
 */
#include "engine/core/PlatfromerConstants.hpp"

#include "app/core/CommonConstants.hpp"

namespace quorvale::engine {

PlatfromerConstants PlatfromerConstants::fromApplication() {
    PlatfromerConstants constants;
    constants.ASSETS_SCALE_FACTOR = CommonConstants::ASSETS_SCALE_FACTOR;
    constants.SCREEN_SCALE_FACTOR = CommonConstants::SCREEN_SCALE_FACTOR;
    return constants;
}

}  // namespace quorvale::engine
