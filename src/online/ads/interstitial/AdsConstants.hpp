#pragma once

#include <string>

namespace quorvale::interstitial {

struct AdsConstants {
    // The key of the only interstitial network.
    static inline const std::string CHART_BOOST = "ChartBoost";
};

}  // namespace quorvale::interstitial
