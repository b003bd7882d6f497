#pragma once

#include <string>

namespace quorvale {

class PlatformAnalyticsUtils {
public:
    // "time_is_over" → "Out Of Time"; "killed_by_monster" → "Killed By Spikes" for monster type "1",
    // else "Killed By Enemy"; "killed_by_falling" → "Killed By Falling"; anything else "Not Applicable".
    static std::string getAnalyticsLevelFailTypeFrom(const std::string& failType, const std::string& monsterType = {});
    // A new unique transaction id.
    static std::string generateGUID();
};

}  // namespace quorvale
