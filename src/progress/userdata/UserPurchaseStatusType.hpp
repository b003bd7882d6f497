#pragma once

#include <cstdint>

namespace quorvale {

// Purchase tiers by coin balance.
struct UserPurchaseStatusType {
    static constexpr int PLANKTON = 1;  // below 1000
    static constexpr int SPRAT = 2;     // 1000 to 9999
    static constexpr int HERRING = 3;   // 10000 to 49999
    static constexpr int DOLPHIN = 4;   // 50000 to 99999
    static constexpr int WHALE = 5;     // 100000 and more

    static int fromCoins(std::int32_t coins) {
        if (coins < 1000) return PLANKTON;
        if (coins < 10000) return SPRAT;
        if (coins < 50000) return HERRING;
        if (coins < 100000) return DOLPHIN;
        return WHALE;
    }
};

}  // namespace quorvale
