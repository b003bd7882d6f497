#pragma once

#include <string>

namespace quorvale {

// The mobile analytics service's session start, as the facade calls it once while it is built.
// Nothing else ever goes to that service.
class IMobileAnalyticsSession {
public:
    virtual ~IMobileAnalyticsSession() = default;
    virtual void startSession(const std::string& appKey) = 0;
};

}  // namespace quorvale
