#pragma once

#include <functional>
#include <memory>

namespace quorvale {

class IRageAdverts;

// What the rage screen reaches beyond the registry, given with its data by whoever makes it: the rating
// prompt (its own screen; none set: the offer is logged and skipped) and the advert services (none: no
// advert). The screen shares the adverts, as it may be disposed after the services that made it.
struct RageScreenHooks {
    std::function<void()> openRatePrompt;
    std::shared_ptr<IRageAdverts> adverts;
};

}  // namespace quorvale
