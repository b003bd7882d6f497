#pragma once

namespace quorvale {

// The analytics facade: tag sink, collector, context factory and telemetry event builder.
class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;
};

}  // namespace quorvale
